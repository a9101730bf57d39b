// One failing script, handler or callback ends only its own step; handlers that reshape
// the tree while events run never touch a node that is gone.
#include <gtest/gtest.h>

#include "runtime/display/Clip.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/util/DebugLog.h"
#include "tests/runtime/RuntimeWorld.h"

namespace {

using rt_test::box;
using rt_test::RuntimeWorld;

// Both ends are inclusive: 1, 1 still places the child on frame 1.
rt::Placement clipPlacement(const char* cls, const char* name, int from, int to) {
    rt::Placement p;
    p.kind = rt::Placement::Kind::Clip;
    p.ref = cls;
    p.name = name;
    p.from = from;
    p.to = to;
    return p;
}

TEST(Robustness, AFailingChildSetUpLeavesItsSiblingsAndTheParentScriptRunning) {
    RuntimeWorld w;
    w.library.addSymbol({"Bad", 1, {}, {}});
    w.library.addSymbol({"Good", 2, {}, {}});
    // Bad is placed before Good, so the failing set-up comes first and Good shows whether the rest
    // of the scene is still built.
    w.library.addSymbol(
        {"Scene", 1, {}, {clipPlacement("Bad", "bad", 1, 1), clipPlacement("Good", "good", 1, 1)}});
    // The exception has to be stopped at Bad's own set-up. If it travelled up through init(), Good
    // would stay without its set-up and the scene's script would not run.
    w.library.registerFrameScript("Bad", 1,
                                  [](rt::Clip&) { throw std::runtime_error("missing child"); });
    bool parentRan = false;
    w.library.registerFrameScript("Scene", 1, [&](rt::Clip&) { parentRan = true; });
    auto scene = w.library.instantiate("Scene");
    w.stage->addChild(scene);
    scene->init();
    EXPECT_TRUE(parentRan);
    auto good = scene->need<rt::Clip>("good");
    EXPECT_TRUE(good->initialised());
    // Good has two frames, so one tick moving it from 1 to 2 shows that it is playing and not
    // merely present.
    w.tick();
    EXPECT_EQ(good->currentFrame(), 2);
}

TEST(Robustness, AScriptOfALeftFrameDoesNotRunOnTheNewOne) {
    RuntimeWorld w;
    w.library.addSymbol({"Mover", 1, {}, {}});
    w.library.addSymbol({"Scene", 3, {}, {clipPlacement("Mover", "mover", 2, 2)}});
    // The child's own set-up sends its parent on to frame 3.
    w.library.registerFrameScript(
        "Mover", 1, [](rt::Clip& c) { static_cast<rt::Clip*>(c.parent())->gotoAndStop(3); });
    std::vector<int> ran;
    w.library.registerFrameScript("Scene", 2,
                                  [&](rt::Clip& c) { ran.push_back(c.currentFrame()); });
    w.library.registerFrameScript("Scene", 3,
                                  [&](rt::Clip& c) { ran.push_back(c.currentFrame()); });
    auto scene = w.library.instantiate("Scene");
    w.stage->addChild(scene);
    scene->init();
    // Entering frame 2 creates Mover, whose script calls gotoAndStop(3) on the scene while this
    // call is still at work. The inner call runs frame 3's script; the outer one must then see
    // that the frame has changed and leave frame 2's script alone, so ran holds 3 alone.
    scene->gotoAndStop(2);
    EXPECT_EQ(scene->currentFrame(), 3);
    EXPECT_EQ(ran, std::vector<int>{3})
        << "frame 2's script must not run once the clip is on frame 3";
}

TEST(Robustness, AnOutHandlerThatRemovesTheNewTargetDoesNotBreakTheOver) {
    RuntimeWorld w;
    auto a = box("a", 0, 0, 100, 100), b = box("b", 100, 0, 100, 100);
    w.stage->addChild(a);
    w.stage->addChild(b);
    // Drops the stage's reference and then the test's own, so b can be destroyed while the stage
    // is between the out and the over.
    a->addEventListener(rt::events::MOUSE_OUT, rt::listener(a.get(), "drop", [&](rt::Event&) {
                            w.stage->removeChild(b.get());
                            b.reset();
                        }));
    int overs = 0;
    b->addEventListener(rt::events::MOUSE_OVER,
                        rt::listener(b.get(), "over", [&](rt::Event&) { ++overs; }));
    w.stage->pointerMove(50, 50);
    // Leaves a for b. The out goes to a first, and its handler removes b before the over is due.
    w.stage->pointerMove(150, 50);
    EXPECT_EQ(overs, 0);
    EXPECT_EQ(w.stage->numChildren(), 1);
}

TEST(Robustness, AMoveBetweenParentsOnTheStageSendsBothNotices) {
    RuntimeWorld w;
    auto left = box("left", 0, 0, 10, 10), right = box("right", 20, 0, 10, 10),
         item = box("item", 0, 0, 5, 5);
    w.stage->addChild(left);
    w.stage->addChild(right);
    left->addChild(item);
    std::vector<std::string> seen;
    // Added only after item is on the stage through left, so its first arrival is not recorded.
    // The inner handler copies type because the loop variable changes with each turn.
    for (const char* type : {rt::events::ADDED_TO_STAGE, rt::events::REMOVED_FROM_STAGE})
        item->addEventListener(type, rt::listener(item.get(), type, [&seen, type](rt::Event&) {
                                   seen.push_back(type);
                               }));
    // No explicit removal is needed: adding to a new parent takes item out of the old one first.
    // That gives removed before added, although item is on the stage both before and after.
    right->addChild(item);
    EXPECT_EQ(seen, (std::vector<std::string>{rt::events::REMOVED_FROM_STAGE,
                                              rt::events::ADDED_TO_STAGE}));
}

TEST(Robustness, AThrowingCallbackLosesNothingElseOfItsTick) {
    RuntimeWorld w;
    int posted = 0, timers = 0;
    // Posted ahead of the counting callback, as the throwing interval is set ahead of the counting
    // one, so a loop that stopped at the first exception would leave both counters at 0.
    w.loop.post([] { throw std::runtime_error("bad answer"); });
    w.loop.post([&] { ++posted; });
    w.loop.timers().setInterval(10, [] { throw std::runtime_error("bad timer"); });
    w.loop.timers().setInterval(10, [&] { ++timers; });
    auto target = std::make_shared<int>(0);
    double value = 0;
    w.loop.tweens().start({.target = target,
                           .apply = [&](double v) { value = v; },
                           .from = 0,
                           .to = 100,
                           .durationMs = 100});
    rt::DebugLog::clear();
    // At 30 frames a second, four ticks end at about 133 ms. The 10 ms interval fires once per
    // tick and does not catch up, so it counts 4 and not 13; the 100 ms tween is past its end and
    // rests on exactly 100.
    w.tick(4);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(timers, 4);
    EXPECT_DOUBLE_EQ(value, 100);
    // At least one line for the posted callback and one for the timer.
    EXPECT_GE(rt::DebugLog::lines().size(), 2u);
}

TEST(Robustness, AHandlerThatDropsItsDispatcherEndsTheDispatch) {
    auto d = std::make_shared<rt::EventDispatcher>();
    int later = 0;
    // Priority 2 runs before the 1 of the second listener, so the dispatcher's last owner lets go
    // while a listener is still waiting its turn.
    d->addEventListener("go", rt::listener(d.get(), "first", [&](rt::Event&) { d.reset(); }), 2);
    d->addOneShotListener("go", rt::listener(&later, "second", [&](rt::Event&) { ++later; }), 1);
    // A raw pointer on purpose: another shared_ptr would keep the dispatcher alive and the case
    // would not arise.
    auto keep = d.get();
    rt::Event e("go");
    keep->dispatchEvent(e);  // d is gone after the first handler
    EXPECT_EQ(later, 0);
}

}  // namespace
