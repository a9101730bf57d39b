// The adult check in front of the ways out of the app (parentalGate): off, everything goes at
// once; on, nothing goes until the padlock was held for three seconds, and a failed or
// dismissed check lets nothing go.
#include <gtest/gtest.h>

#include <functional>

#include "game/GameRoot.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "shell/AdMobAsV3.h"
#include "tests/game/GameHarness.h"

namespace {

struct Way {
    const char* name;
    // Sets the game where the way out is, then takes it.
    std::function<void(GameHarness&)> take;
    // Whether the player went out.
    std::function<bool(GameHarness&)> out;
};

const Way kWays[] = {
    {"storeLink",
     [](GameHarness& g) { g.app().platform().links.open("market://details?id=com.example.g"); },
     [](GameHarness& g) { return !g.app().platform().links.opened().empty(); }},
    {"testAdAdvertiser",
     [](GameHarness& g) {
         g.run("wait 3000\nclick root.play_btn\nwait 3100");
         if (!g.app().stage().getChildByName("testAd")) throw std::runtime_error("no test ad");
         g.run("click **.testAd");
     },
     [](GameHarness& g) { return !g.root().adMob->adsAllowed(); }},
};

struct GateCase {
    const char* name;
    bool gate;
    const char* then;  // what the player does after taking the way
    bool out;
    bool stays = false;  // the check is still up
};

const GateCase kCases[] = {
    {"off", false, "tick", true},
    {"onUntouched", true, "wait 5000", false, true},
    {"onHeldThrough", true, "down **.gate_hold\nwait 3100", true},
    {"onLetGoEarly", true, "down **.gate_hold\nwait 1000\nup **.gate_hold\nwait 3000", false},
    {"onClosed", true, "click **.gate_close\nwait 3000", false},
    {"onBack", true, "key back\nwait 3000", false},
};

TEST(ParentalGate, EveryWayOutWaitsForAPassedCheck) {
    for (const Way& way : kWays) {
        for (const GateCase& c : kCases) {
            SCOPED_TRACE(std::string(way.name) + " " + c.name);
            shell::AdMobAsV3::interstialShowedUp = 0;
            GameHarness g(game::defaultComponents(), "gate", {{"parentalGate", c.gate}});
            g.toTitle();
            way.take(g);
            rt::Stage& stage = g.app().stage();
            EXPECT_EQ(stage.getChildByName("parentalGate") != nullptr, c.gate);
            if (c.gate) {
                EXPECT_FALSE(way.out(g)) << "nothing before the check";
                EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1),
                          stage.getChildByName("parentalGate"))
                    << "in front of everything";
            }
            g.run(c.then);
            EXPECT_EQ(way.out(g), c.out);
            EXPECT_EQ(stage.getChildByName("parentalGate") != nullptr, c.stays);
            EXPECT_EQ(g.root().leaveui->state()["visible"], false) << "Back stayed with the check";
            EXPECT_FALSE(g.app().platform().app.exitRequested());
        }
    }
    shell::AdMobAsV3::interstialShowedUp = 0;
}

}  // namespace
