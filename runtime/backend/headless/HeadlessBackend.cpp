/*
 * Runs the stage without a screen, on time counted in frames. nextFrame() moves the clock;
 * present() renders the stage and copies the damaged rectangles into window_, while screenshot()
 * renders it whole and leaves that buffer alone. Both share one renderer.
 */
#include "runtime/backend/headless/HeadlessBackend.h"

#include <cstring>

#include "runtime/time/Loop.h"

namespace rt {

HeadlessBackend::HeadlessBackend(const BackendSetup& setup, int scale)
    : loop_(setup.loop),
      sound_(setup.loop.clock(), setup.soundPath),
      renderer_(static_cast<int>(setup.stageWidth) * scale,
                static_cast<int>(setup.stageHeight) * scale) {
    renderer_.setViewScale(scale, scale);
}

double HeadlessBackend::nextFrame() {
    ++frames_;
    return now();
}

double HeadlessBackend::now() const {
    // Computed from the count, not summed, so rounding does not build up: at 25 frames a second,
    // frame 3 is 120 ms.
    return frames_ * 1000.0 / loop_.frameRate();
}

void HeadlessBackend::setPresenting(bool on) {
    presenting_ = on;
    if (on) fitWindow();
}

void HeadlessBackend::fitWindow() {
    const std::size_t size = static_cast<std::size_t>(renderer_.pixelWidth()) * 4 *
                             static_cast<std::size_t>(renderer_.pixelHeight());
    if (window_.size() == size) return;
    window_.assign(size, 0);
    // The zeroed buffer holds nothing of earlier frames, so copying damage alone would leave gaps.
    renderer_.forceRepaint();
}

void HeadlessBackend::present(Stage& stage) {
    presented_.clear();
    if (!presenting_) return;
    const std::size_t rowBytes = static_cast<std::size_t>(renderer_.pixelWidth()) * 4;
    fitWindow();
    if (!renderer_.render(stage)) return;
    // Only what was painted travels, as a partial texture update would.
    const std::uint8_t* src = renderer_.pixels();
    for (const PixelRect& r : renderer_.damage()) {
        // Row lengths may differ: window_ is packed at four bytes a pixel, the renderer's rows are
        // stride() apart.
        for (int y = r.y; y < r.bottom(); ++y)
            std::memcpy(window_.data() + y * rowBytes + r.x * 4,
                        src + static_cast<std::size_t>(y) * renderer_.stride() + r.x * 4,
                        static_cast<std::size_t>(r.w) * 4);
        presented_.push_back(r);
    }
}

bool HeadlessBackend::screenshot(Stage& stage, const std::filesystem::path& png) {
    renderer_.renderComplete(stage);
    return renderer_.savePng(png);
}

}  // namespace rt
