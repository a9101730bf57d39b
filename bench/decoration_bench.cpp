// The decoration screen under load at 1280 x 768: a frame (tick + render) with 40 decorations
// placed while one is dragged and another zooms, a frame of a palette page sliding up, and
// the undo snapshot of that room.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "bench/BenchGame.h"
#include "game/GameRoot.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"

namespace {

constexpr int kDecorations = 40;

struct Room : bench::BenchGame {
    Room() : BenchGame("decobench") {
        run("tick 152\nwait 1000\nclick root.play_btn\ntick 20\nclick **.personSelect_mc3\ntick "
            "40");
        if (app->root()->currentFrame() != 4)
            throw std::runtime_error("not on the decoration screen");
    }
    game::GameRoot& root() { return *app->root(); }

    // Creates decorations as a palette press does, then spreads them over the room.
    void furnish(int count) {
        auto item = std::make_shared<rt::Clip>();
        item->addEventListener(rt::events::MOUSE_DOWN,
                               rt::listener(&root(), &game::GameRoot::drag_start));
        for (int i = 0; i < count; ++i) {
            item->setTag("i", i % 37);  // the living room's p1a0 .. p1a36
            rt::MouseEvent press(rt::events::MOUSE_DOWN, 640, 384);
            item->dispatchEvent(press);
        }
        run("tick 40");
        for (int i = 0; i < count; ++i)
            root().zjArr[i]->setPosition(-520 + (i % 8) * 150, -250 + (i / 8) * 110);
        frame();
    }
};

// One decoration follows the pointer, another grows and shrinks as zoom held does. With
// `fullRepaint` every frame paints the whole screen, the cost without damage tracking.
void dragAndZoom(benchmark::State& state, bool fullRepaint) {
    Room r;
    r.furnish(kDecorations);
    auto dragged = r.root().zjArr[10];
    auto zooming = r.root().zjArr[20];
    const rt::Point grab = app::ScenarioRunner::aimPoint(r.app->stage(), *dragged);
    r.app->stage().pointerMove(grab.x, grab.y);
    r.app->stage().pointerDown(grab.x, grab.y);
    for (int i = 0; i < 30; ++i) r.frame();  // warm
    const double startX = dragged->x();
    r.app->stage().pointerMove(grab.x + 10, grab.y);
    if (dragged->x() != startX + 10) state.SkipWithError("the decoration does not follow");
    const auto before = r.renderer().stats();
    long frames = 0;
    double factor = 1.02;
    for (auto _ : state) {
        const double dx = (frames % 60 < 30 ? 4 : -4);
        r.app->stage().pointerMove(grab.x + dx * (frames % 30), grab.y + dx * (frames % 30) / 2);
        if (zooming->scaleY() >= 2) factor = 0.98;
        if (zooming->scaleY() <= 0.5) factor = 1.02;
        zooming->setScaleX(zooming->scaleX() * factor);
        zooming->setScaleY(zooming->scaleY() * factor);
        if (fullRepaint) r.renderer().forceRepaint();
        r.frame();
        ++frames;
    }
    const auto after = r.renderer().stats();
    state.counters["rasters_per_frame"] =
        static_cast<double>(after.rasterised - before.rasterised) / std::max(frames, 1L);
    r.app->stage().pointerUp(grab.x, grab.y);
}
void BM_DecorationsDragAndZoom(benchmark::State& state) {
    dragAndZoom(state, false);
}
void BM_DecorationsDragAndZoomFullRepaint(benchmark::State& state) {
    dragAndZoom(state, true);
}
BENCHMARK(BM_DecorationsDragAndZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecorationsDragAndZoomFullRepaint)->Unit(benchmark::kMillisecond);

// A palette page sliding up from below, with the 40 decorations in the room behind it.
void BM_PaletteSlide(benchmark::State& state) {
    Room r;
    r.furnish(kDecorations);
    int tab = 1, frame = 0;
    auto holder = r.root().need<rt::Clip>("wp_mc3");
    r.run("click root.wp3.ctrl_mc2\ntick 5");
    if (holder->y() == 900) state.SkipWithError("the page does not slide");
    for (auto _ : state) {
        if (frame % 30 == 0) {
            state.PauseTiming();
            tab = tab % 10 + 1;
            r.run("click root.wp3.ctrl_mc" + std::to_string(tab));
            state.ResumeTiming();
        }
        r.frame();
        ++frame;
    }
}
BENCHMARK(BM_PaletteSlide)->Unit(benchmark::kMillisecond);

// What Reset and Remove keep for their undo: the room with 40 decorations, its toolbar shown.
void BM_UndoSnapshot(benchmark::State& state) {
    Room r;
    r.furnish(kDecorations);
    r.root().showCtrl(r.root().zjArr[5]);
    std::size_t kept = 0;
    for (auto _ : state) {
        auto snapshot = r.root().undo().take();
        kept += snapshot.decorations.size();
        benchmark::DoNotOptimize(snapshot);
    }
    if (kept != static_cast<std::size_t>(kDecorations) * state.iterations())
        state.SkipWithError("the snapshot misses decorations");
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
