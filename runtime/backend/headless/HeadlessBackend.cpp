#include "runtime/backend/headless/HeadlessBackend.h"

#include "runtime/time/Loop.h"

namespace rt {

HeadlessBackend::HeadlessBackend(const BackendSetup& setup)
    : loop_(setup.loop),
      sound_(setup.loop.clock(), setup.soundPath),
      renderer_(static_cast<int>(setup.stageWidth), static_cast<int>(setup.stageHeight)) {}

double HeadlessBackend::nextFrame() {
    ++frames_;
    return now();
}

double HeadlessBackend::now() const {
    return frames_ * 1000.0 / loop_.frameRate();
}

bool HeadlessBackend::screenshot(Stage& stage, const std::filesystem::path& png) {
    renderer_.render(stage);
    return renderer_.savePng(png);
}

}  // namespace rt
