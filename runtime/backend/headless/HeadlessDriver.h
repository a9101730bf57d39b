#pragma once
#include <filesystem>

#include "runtime/render/Renderer.h"

namespace rt {

class Stage;
class Loop;

// Runs the stage on a virtual clock: every tick advances loop time by one frame.
// Nothing is drawn until a screenshot asks for it.
class HeadlessDriver {
  public:
    HeadlessDriver(Stage& stage, Loop& loop);

    void tick(int frames = 1);
    // Runs the frames that cover ms of loop time.
    void waitMs(double ms);
    double now() const;
    bool screenshot(const std::filesystem::path& png);
    Renderer& renderer() { return renderer_; }

  private:
    Stage& stage_;
    Loop& loop_;
    long frames_ = 0;
    Renderer renderer_;
};

}  // namespace rt
