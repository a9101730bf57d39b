#pragma once
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "game/Components.h"
#include "game/RoomUndo.h"
#include "runtime/display/Clip.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/time/TimerManager.h"

namespace rt {
class Event;
class SoundChannel;
class TextField;
struct Platform;
namespace sdk {
class InterstitialNetworkSdk;
}
}  // namespace rt

namespace game {

using LocTextFn = std::function<void(rt::TextField& tf, const std::string& dicKey, int maxLine,
                                     bool setY, const std::string& toCase, bool toCenter)>;

// The outermost scene: seven scripted frames (preloader, title, room choice, decoration,
// show, two pass-through frames), each screen in its own file under screens/, and the whole
// game state in public fields (GameRootFields.def).
class GameRoot : public rt::Clip {
  public:
    GameRoot(const Components& components, rt::Platform& platform);

    using SlotArrays = std::array<std::vector<int>, 8>;
    static const SlotArrays& initialSlotArrays();

    // Editor children the scripts use; null when absent on the current frame.
    std::shared_ptr<rt::Clip> music_mc() const { return child<rt::Clip>("music_mc"); }
    std::shared_ptr<rt::Clip> save_mc() const { return child<rt::Clip>("save_mc"); }

    // Shared by the screens (GameRoot.cpp).
    void activateSound(bool on);
    void btnLinkHandler(rt::Event* e);
    // btnLinkHandler as a pointer listener, with one identity wherever it is bound.
    rt::Listener moreGamesListener();
    int randomNumber(int min = 0, int max = 1);
    int randRange(int min, int max);
    // Plays the click sound while the music toggle is on.
    void playClick();
    bool adSupported() const { return adMob && adMob->isSupported(); }
    // Every public field under its own name, for scenario dumps (GameRootFields.cpp).
    nlohmann::json fieldsJson() const;
    // The services of the app that runs the scene.
    rt::Platform& platform() const { return platform_; }
    const Components& components() const { return components_; }

    // The cross-promotion client's events (PromotionEvents.cpp).
    void orbMoreAppsClicked();
    void orbBannerClicked();
    void orbMoreAppsDismissed();
    void orbivantaOnActivate();

    // The interstitial network (InterstitialNetworkEvents.cpp); handlers get the location.
    void initChartboostListeners();
    void ChartboostClosed(const std::string& location);
    void ChartboostClicked(const std::string& location);
    void ChartboostFailed(const std::string& location, int error);
    void ChartboostDismissed(const std::string& location);
    void ChartboostOnActivate();
    void ChartBoostMoreAppsClosed(const std::string& location);
    void ChartBoostMoreAppsDismissed(const std::string& location);
    void ChartBoostMoreAppsClick(const std::string& location);
    void ChartBoostMoreAppsFailed(const std::string& location, int error);

    // Preloader (screens/PreloaderScreen.cpp).
    void progressing();
    void doLoadGame();
    // Title (screens/TitleScreen.cpp).
    void doLaterC();
    void initC();
    void playGame(rt::Event& e);
    void goTwoEvt();
    void mouseClick(rt::Event& e);
    // Decoration (screens/DecorationScreen.cpp): set-up, slots, tab bars and palettes.
    void doLaterA();
    void initA();
    void showGame(rt::Event& e);
    void displayPerson(const std::vector<int>& array, rt::Clip& view, int room);
    void mouseDownWpFun(rt::Event& e);
    // The tab bar of room K: wpContrl(K) wires it, controlWp(K, e) is a tab press.
    void wpContrl(int room);
    void controlWp(int room, rt::Event& e);
    void closeHandler(rt::Event& e);
    void addReset();
    void resetGame(rt::Event& e);
    void mouseOverFun(rt::Event& e);
    void mouseOutFun(rt::Event& e);
    // Free decorations (screens/DecorationLayer.cpp).
    void drag_start(rt::Event& e);
    void d_start(rt::Event& e);
    void d_stop(rt::Event& e);
    void showCtrl(const std::shared_ptr<rt::Clip>& decoration);
    void resetp7();
    void reMovep9();
    void clickHandler(rt::Event& e);
    // The way back from Reset and Remove (RoomUndo.cpp).
    RoomUndo& undo() { return undo_; }
    // The chosen room's view and its decoration (p9) and toolbar (p10) layers.
    std::shared_ptr<rt::Clip> roomView() const;
    std::shared_ptr<rt::Clip> decorationLayer() const;
    std::shared_ptr<rt::Clip> toolbarLayer() const;
    // Show (screens/ShowScreen.cpp).
    void doLater2();
    void init2();
    void clickFjHandler(rt::Event& e);
    void replayGame(rt::Event& e);
    void printStage(rt::Event& e);
    // The save button: the room picture into the photo album.
    void saveToAlbum(rt::Event& e);
    // Told when the room picture went out: true for the album, false for the printer.
    std::function<void(bool saved)> pictureOut;

    // The public fields, declared from their one list.
#define NEST_ROOT_FIELD(Type, name, initial, form) Type name{initial};
#define NEST_ROOT_VIEW(name, expression)
#include "game/GameRootFields.def"
#undef NEST_ROOT_FIELD
#undef NEST_ROOT_VIEW

  private:
    // One per scripted frame, each in its screen's file.
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();
    void frame7();
    void buildGlow();
    // The chosen room's palette holder `wp_mcK` slides to y in one second, elastic.
    void slidePalette(int room, double fromY, double toY);
    // One second of elastic ease-out on a node's x or y.
    enum class Axis { X, Y };
    void springTo(const std::shared_ptr<rt::DisplayObject>& node, Axis axis, double from,
                  double to);
    void resetRoom();
    // Ends the drag that d_start began, if one is going on, without showing a toolbar.
    void endDrag();

    static constexpr const char* kMusic = "bg_sound";
    static constexpr int kMusicLoops = 9999;

    const Components& components_;
    rt::Platform& platform_;
    std::mt19937 random_;
    bool seeded_ = false;
    // The decoration d_start is dragging; a second finger may select another meanwhile.
    std::weak_ptr<rt::Clip> dragged_;
    RoomUndo undo_{*this};
};

// The root scene of whatever holds the node, or null.
GameRoot* gameRootOf(const rt::DisplayObject& node);

}  // namespace game
