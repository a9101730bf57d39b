#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>

#include "LiveService.h"
#include "promo/GameInfo.h"
#include "promo/MoreGamesApp.h"
#include "promo/OrbiVanta.h"
#include "promo/PromoHost.h"
#include "runtime/time/BackgroundQueue.h"

namespace {

using promo::MoreGamesApp;
using promo_service::Fault;

// What one run of the game against a hostile mode of the reference service showed.
struct Seen {
    std::size_t mostRequestsForOneIcon = 0;
    std::size_t mostJobsWaiting = 0;  // on the picture worker, once the cache is read
    double exitMs = 0;
    int iconsShown = 0;
};

// The game from its start to the title, then: the list's first icons through all their
// attempts, the network drained every 10 frames (a decode that never ends would fail the
// `net` wait); then 600 frames without waiting, while answers keep arriving and the
// decoder may fall behind; then the exit, in the middle of that.
Seen runAgainst(Fault mode) {
    LiveService live(std::string("hostile-") + promo_service::faultName(mode));
    live.service.setFault(mode);
    auto g = std::make_unique<GameHarness>(
        game::defaultComponents(), std::string("hostile-") + faultName(mode), live.settings);
    Seen r;
    g->run("tick 150\nnet 20000");
    for (int i = 0; i < 60; ++i) g->run("tick 10\nnet 20000");
    auto& worker = *promo::OrbiVanta::host().background;
    for (int i = 0; i < 600; ++i) {
        g->run("tick");
        r.mostJobsWaiting = std::max(r.mostJobsWaiting, worker.pending());
        // Frames about as often as a device draws them, so that answers come in between.
        worker.pending() > 0 ? std::this_thread::sleep_for(std::chrono::milliseconds(2))
                             : std::this_thread::yield();
    }
    if (auto& app = promo::OrbiVanta::moreGamesApp)
        for (std::size_t i = 0; i < app->viewList().size(); ++i)
            r.iconsShown += app->getGameInfo(static_cast<int>(i))->icon_bmp != nullptr;
    r.mostRequestsForOneIcon = live.service.iconCounts().mostForOne;
    const auto t0 = std::chrono::steady_clock::now();
    g.reset();
    r.exitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return r;
}

// The hostile-picture rows of the hostile-service table: they need the whole game for a
// while, its exit included (the answer rows, on the client alone, are in ServiceTest).
struct Bound {
    Fault mode;
    const char* measured;
    std::function<double(const Seen&)> value;
    double most;
};

const double kTries = MoreGamesApp::kIconMaxTries;
// The loads under way, one more job that may just have been handed over, and the cache
// reads of entries that arrive late.
const double kJobs = MoreGamesApp::kIconLoadsAtOnce + 2;
const double kExitMs = 1500;  // the worker's own bound is 250 ms; the rest is the game's

auto requests = [](const Seen& r) { return double(r.mostRequestsForOneIcon); };
auto jobs = [](const Seen& r) { return double(r.mostJobsWaiting); };
auto exitMs = [](const Seen& r) { return r.exitMs; };

const Bound kBounds[] = {
    {Fault::ScanFlood, "requests for one icon", requests, kTries},
    {Fault::ScanFlood, "jobs waiting for the worker", jobs, kJobs},
    {Fault::ScanFlood, "exit ms", exitMs, kExitMs},
    {Fault::ScanFail, "requests for one icon", requests, kTries},
    {Fault::ScanFail, "exit ms", exitMs, kExitMs},
    {Fault::BadMany, "requests for one icon", requests, kTries},
    {Fault::BadMany, "jobs waiting for the worker", jobs, kJobs},
    {Fault::Combo, "requests for one icon", requests, kTries},
    {Fault::Combo, "jobs waiting for the worker", jobs, kJobs},
    {Fault::Combo, "exit ms", exitMs, kExitMs},
    // Among the scan floods, combo's PNGs still arrive.
    {Fault::Combo, "icons shown short of 20",
     [](const Seen& r) { return 20.0 - std::min(20, r.iconsShown); }, 0},
};

class HostileGame : public ::testing::TestWithParam<Fault> {};

TEST_P(HostileGame, StaysWithinItsBounds) {
    const Seen r = runAgainst(GetParam());
    for (const Bound& b : kBounds) {
        if (b.mode != GetParam()) continue;
        EXPECT_LE(b.value(r), b.most) << b.measured;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HostileGame,
                         ::testing::Values(Fault::ScanFlood, Fault::ScanFail, Fault::BadMany,
                                           Fault::Combo),
                         [](const auto& p) { return std::string(faultName(p.param)); });

}  // namespace
