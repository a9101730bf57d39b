/*
 * Steps a stage through frames on counted time, with no waiting, and renders it only for
 * screenshots.
 */
#include "runtime/backend/headless/HeadlessDriver.h"

#include <cmath>

#include "runtime/display/Stage.h"
#include "runtime/time/Loop.h"

namespace rt {

HeadlessDriver::HeadlessDriver(Stage& stage, Loop& loop)
    : stage_(stage),
      loop_(loop),
      renderer_(static_cast<int>(stage.stageWidth()), static_cast<int>(stage.stageHeight())) {}

double HeadlessDriver::now() const {
    return frames_ * 1000.0 / loop_.frameRate();
}

void HeadlessDriver::tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Counted first, so the first tick is at one frame's time, not at zero.
        ++frames_;
        stage_.tick(now());
    }
}

void HeadlessDriver::waitMs(double ms) {
    // Rounds up to whole frames, less a hair for floating-point error: at 25 frames a second, 120
    // ms is 3 frames and 121 ms is 4.
    tick(static_cast<int>(std::ceil(ms * loop_.frameRate() / 1000.0 - 1e-9)));
}

bool HeadlessDriver::screenshot(const std::filesystem::path& png) {
    renderer_.render(stage_);
    return renderer_.savePng(png);
}

}  // namespace rt
