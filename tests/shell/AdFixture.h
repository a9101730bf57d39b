/*
 * Shared ground for the ad tests: runs a game without ads of its own and lets a test create ad
 * managers on that game's stage. A test changes the settings first, then calls make, lets time
 * pass with wait and looks at the recorded events, the log and the stage. The event list is shared
 * by the managers a test makes through make.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/Platform.h"
#include "runtime/util/DebugLog.h"
#include "shell/AdMobAsV3.h"
#include "tests/game/GameHarness.h"

// A running app whose own game has no ads, and ad managers made by the test on its stage
// with the simulated SDK set as each test needs.
class AdFixture : public ::testing::Test {
  protected:
    // The shown-ads counter is static and outlives each manager. It is reset here and in the
    // destructor, so that one test's count cannot use up another's limit.
    AdFixture() : g(game::defaultComponents(), "shell", GameHarness::noAds()) {
        settings().set("ads.simulation", "ok");
        settings().set("ads.latencyMs", 100);
        shell::AdMobAsV3::interstialShowedUp = 0;
        rt::DebugLog::clear();
    }
    ~AdFixture() override { shell::AdMobAsV3::interstialShowedUp = 0; }

    rt::Settings& settings() { return g.app().platform().settings; }
    rt::Stage& stage() { return g.app().stage(); }
    rt::Platform& platform() { return g.app().platform(); }

    // A manager with an interstitial and a banner unit, recording its events.
    std::unique_ptr<shell::AdMobAsV3> make(bool testMode = false, bool preload = true,
                                           const std::string& reward = "") {
        auto m =
            std::make_unique<shell::AdMobAsV3>(platform(), stage(), "ab", "ai", "ib", "ii", 700,
                                               500, false, testMode, preload, "", reward, "");
        // Events are kept in the order they are dispatched, so tests can compare whole sequences.
        // The listeners write into the fixture, so a manager must not outlive it.
        for (const char* e :
             {shell::AdMobAsV3::DESTROY_BANNER, shell::AdMobAsV3::FAILED_LOAD,
              shell::AdMobAsV3::SCREEN_DISMISSED, shell::AdMobAsV3::LEAVE_APPLICATION,
              shell::AdMobAsV3::TIMER_ENDED, shell::AdMobAsV3::SCREEN_PRESENTED,
              shell::AdMobAsV3::REWARDED_OPENED, shell::AdMobAsV3::REWARDED_CLOSED,
              shell::AdMobAsV3::REWARDED_REWARDED})
            m->addEventListener(
                e, rt::listener(this, e, [this, e](rt::Event&) { events.push_back(e); }));
        return m;
    }
    // A fraction of a millisecond is cut off.
    void wait(double ms) { g.run("wait " + std::to_string(static_cast<int>(ms))); }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // Matches a whole line, not a part of one, among those logged since the last clear.
    static bool logged(const std::string& line) {
        const auto lines = rt::DebugLog::lines();
        return std::find(lines.begin(), lines.end(), "[AdMob] " + line) != lines.end();
    }
    // Only a direct child of the stage counts, and null counts as not on it.
    bool onStage(const std::shared_ptr<rt::DisplayObject>& n) {
        return n && n->parent() == &stage();
    }

    GameHarness g;
    std::vector<std::string> events;
};
