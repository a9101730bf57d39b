#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "runtime/app/Backend.h"
#include "runtime/app/LinkOpener.h"
#include "runtime/backend/headless/RecordingSound.h"
#include "runtime/render/Renderer.h"

namespace rt {

// A virtual clock that moves one frame per frame, recorded sound and links, and no screen:
// nothing is drawn until a screenshot asks for it, unless frames are presented into a
// window-sized buffer as a window would. Scripts hand input to the stage directly. The
// stage is drawn at `scale` device pixels per stage unit.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(const BackendSetup& setup, int scale = 1);

    double nextFrame() override;
    double now() const override;
    void pumpInput(Stage&, AppEvents&) override {}
    void present(Stage& stage) override;
    SoundSystem& sound() override { return sound_; }
    LinkOpener& links() override { return links_; }

    RecordingSound& recordingSound() { return sound_; }
    bool screenshot(Stage& stage, const std::filesystem::path& png);
    Renderer& renderer() { return renderer_; }
    Renderer* frameRenderer() override { return &renderer_; }
    // Paint and copy every frame (what changed of it) into window(). The buffer is made
    // here, as a window's texture is made with the window, before its first frame.
    void setPresenting(bool on);
    const std::vector<std::uint8_t>& window() const { return window_; }
    // The rectangles the last present copied.
    const std::vector<PixelRect>& presented() const { return presented_; }

  private:
    // A window-sized buffer, cleared; the next frame is painted whole into it.
    void fitWindow();

    Loop& loop_;
    long frames_ = 0;
    RecordingSound sound_;
    RecordingLinkOpener links_;
    Renderer renderer_;
    bool presenting_ = false;
    std::vector<std::uint8_t> window_;
    std::vector<PixelRect> presented_;
};

}  // namespace rt
