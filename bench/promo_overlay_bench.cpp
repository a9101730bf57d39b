// The more-games overlay with 200 entries, dragged up and down every frame while the
// icon queue downloads and decodes their icons: the cost of each frame (tick + render).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "../tests/promo/PromoWorld.h"
#include "runtime/render/Renderer.h"

namespace {

const std::string kKey = "0123456789abcdef0123456789abcdef";

void BM_Overlay200ScrollWhileIconsArrive(benchmark::State& state) {
    promo_test::PromoWorld w;
    promo::OrbiVanta::init(kKey);
    w.transport->answer(0, promo_test::authAnswer(200, 1));
    w.settle();
    promo::OrbiVanta::showMoreGamesApp(*w.stage);
    rt::Renderer renderer(1280, 768);
    // The first paint rasterises the overlay's art; it is not a scrolling frame.
    renderer.render(*w.stage);
    const std::string png = promo_test::pngOf(256, 256, 200, 120, 90);
    std::size_t seen = 1;
    double y = 600, dir = -1, worst = 0, total = 0;
    long frames = 0, arrived = 0, over = 0;
    w.stage->pointerMove(640, y);
    w.stage->pointerDown(640, y);
    for (auto _ : state) {
        // Icons answer as soon as they are asked for; decoding runs off the frame.
        for (; seen < w.transport->requests.size(); ++seen)
            if (w.transport->requests[seen].kind == promo::Transport::Kind::Image) {
                w.transport->answer(seen, png);
                ++arrived;
            }
        y += dir * 14;
        if (y < 140) dir = 1;
        if (y > 660) dir = -1;
        w.stage->pointerMove(640, y);
        const auto t0 = std::chrono::steady_clock::now();
        w.tick();
        renderer.render(*w.stage);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        if (ms > 4) ++over;
        worst = std::max(worst, ms);
        total += ms;
        ++frames;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = total / std::max(1L, frames);
    state.counters["icons_arrived"] = static_cast<double>(arrived);
    state.counters["frames_over_4ms"] = static_cast<double>(over);
}
// Enough frames for the staggered queue to reach all 200 entries.
BENCHMARK(BM_Overlay200ScrollWhileIconsArrive)->Iterations(3300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
