#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "runtime/display/Clip.h"
#include "shell/ModalBackdrop.h"

namespace rt {
class Event;
class Stage;
struct Platform;
}  // namespace rt

namespace shell {

// The promotion banner's place inside the dialog, already scaled to the dialog's size.
struct BannerBox {
    double x, y, width, height;
    double containerX, containerY, containerWidth, containerHeight;
    double thumbSize;
};

// What the dialog needs of its host scene. Members other than activateSound may be
// empty: an empty flag or ad banner means the host lacks it.
struct LeaveUiHost {
    std::function<void(bool on)> activateSound;
    std::function<bool*()> preloaderActive;
    std::function<bool*()> chartBoostInterstitial;
    // Shows or hides the ad banner when the host has a supported ad manager.
    std::function<void(bool visible)> adBannerVisible;
    // Shows the horizontal promotion banner inside the dialog; empty leaves the box empty.
    std::function<void(rt::Clip& parent, const BannerBox& box)> showPromotionBanner;
};

// The leave dialog (Back, Menu) and the resume dialog (after the app was sent to the
// background), one clip with two forms that draws on top of the stage.
class LeaveUi : public rt::Clip {
  public:
    static constexpr const char* EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
    static constexpr const char* EVENT_LEAVE_OPEN = "LEAVEUI_LEAVE_OPEN";
    static constexpr const char* EVENT_RESUME_CLOSE = "LEAVEUI_RESUME_CLOSE";
    // Declared for listeners; no step sends it.
    static constexpr const char* EVENT_LEAVE_CLOSE = "LEAVEUI_LEAVE_CLOSE";
    static constexpr int kDesignWidth = 1269, kDesignHeight = 765;

    // Made from the library's "LeaveUi" scene; a width or height of 0 is derived.
    static std::shared_ptr<LeaveUi> create(rt::Platform& platform, rt::Stage& stage,
                                           LeaveUiHost host, int width = 0, int height = 0);
    LeaveUi(rt::Platform& platform, rt::Stage& stage, LeaveUiHost host);
    ~LeaveUi() override;

    bool resumeOn = false;
    int uiWidth() const { return _uiWidth; }
    int uiHeight() const { return _uiHeight; }
    // resumeOn, visible and the form on show ("leave", "resume" or null), for dumps.
    nlohmann::json state() const;

  private:
    void construct(int width, int height);
    void onKey(rt::Event& e);
    void onDeactivate();
    void onExiting();
    void onAdded();
    void onRemoved();
    void putOnTop();
    void displayLeave();
    void displayResume();
    void leave();
    void close();
    void resume();

    rt::Platform& platform_;
    rt::Stage& _stage;
    LeaveUiHost _mc;
    std::shared_ptr<rt::Clip> leave_ui, resume_ui;
    int _uiWidth = kDesignWidth, _uiHeight = kDesignHeight;
    double _widthRatio = 1, _heightRatio = 1;
    double _stageWidth = 0, _stageHeight = 0;
    ModalBackdrop backdrop_;
};

}  // namespace shell
