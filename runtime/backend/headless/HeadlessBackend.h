#pragma once
#include <filesystem>

#include "runtime/app/Backend.h"
#include "runtime/app/LinkOpener.h"
#include "runtime/backend/headless/RecordingSound.h"
#include "runtime/render/Renderer.h"

namespace rt {

// A virtual clock that moves one frame per frame, recorded sound and links, and no screen:
// nothing is drawn until a screenshot asks for it. Scripts hand input to the stage directly.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(const BackendSetup& setup);

    double nextFrame() override;
    double now() const override;
    void pumpInput(Stage&, AppEvents&) override {}
    void present(Stage&) override {}
    SoundSystem& sound() override { return sound_; }
    LinkOpener& links() override { return links_; }

    RecordingSound& recordingSound() { return sound_; }
    bool screenshot(Stage& stage, const std::filesystem::path& png);
    Renderer& renderer() { return renderer_; }

  private:
    Loop& loop_;
    long frames_ = 0;
    RecordingSound sound_;
    RecordingLinkOpener links_;
    Renderer renderer_;
};

}  // namespace rt
