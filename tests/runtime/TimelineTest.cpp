/*
 * Checks how a clip built from a Symbol follows its timeline: which children exist on a frame, how
 * they stack, when frame scripts run, and how labels, playback and keyed transforms behave. SetUp
 * registers two symbols and two frame scripts in a world that belongs to the fixture, and the
 * scripts write into fixture members that the tests compare. The tests create the scene through
 * makeScene, except the stacking test, which builds a symbol of its own. They then move it by goto
 * calls or by world ticks and read the children back by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "RuntimeWorld.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Symbol.h"

using rt::Clip;
using rt::Placement;

namespace {

// Both ends of the range count: "dot" with 1 and 2 covers both frames of "Kid". No keys are set
// here, so a caller that wants motion adds them afterwards, as SetUp does for "mover".
Placement rectPlacement(const char* name, int from, int to) {
    Placement p;
    p.kind = Placement::Kind::Rect;
    p.name = name;
    p.from = from;
    p.to = to;
    p.rect.rect = {0, 0, 10, 10};
    p.rect.alpha = 1;
    return p;
}

// "Scene": five frames, labelled 1 "intro", 3 "middle", 5 "end".
//   bg    frames 1..5, index 0
//   kid   frames 1..3, a "Kid" clip with its own two frames
//   mover frames 1..5, x keyed 0 at frame 1 to 100 at frame 5, y fixed at 7
class TimelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::Symbol kid{"Kid", 2, {}, {rectPlacement("dot", 1, 2)}};
        world.library.addSymbol(kid);

        rt::Symbol scene{"Scene", 5, {{"intro", 1}, {"middle", 3}, {"end", 5}}, {}};
        scene.placements.push_back(rectPlacement("bg", 1, 5));
        Placement k;
        k.kind = Placement::Kind::Clip;
        k.ref = "Kid";
        k.name = "kid";
        k.from = 1;
        k.to = 3;
        scene.placements.push_back(k);
        Placement mover = rectPlacement("mover", 1, 5);
        // k5 leaves y alone, so y is keyed at frame 1 only. KeyedTransform relies on this to check
        // that 7 is carried to the later frames.
        rt::TransformKey k1, k5;
        k1.frame = 1, k1.x = 0, k1.y = 7;
        k5.frame = 5, k5.x = 100;
        mover.keys = {k1, k5};
        scene.placements.push_back(mover);
        world.library.addSymbol(scene);

        // The scripts capture the fixture. The first keeps the clip's address, so a test can tell
        // which instance entered the frame, not just how often.
        world.library.registerFrameScript("Kid", 1, [this](Clip& c) { kidFrame1.push_back(&c); });
        world.library.registerFrameScript("Scene", 2, [this](Clip&) { ++sceneFrame2; });
    }

    // Once this returns, the scene is on frame 1, its children exist and the kid's frame 1 script
    // has run, all without a tick.
    std::shared_ptr<Clip> makeScene() {
        auto s = world.library.create("Scene");
        world.stage->addChild(s);
        return s;
    }
    static std::vector<std::string> childNames(const Clip& c) {
        std::vector<std::string> names;
        for (const auto& ch : c.children()) names.push_back(ch->name());
        return names;
    }

    rt_test::RuntimeWorld world;
    // One entry per run of Kid's frame 1 script, in order. The pointers serve for comparing
    // identity and keep no clip alive.
    std::vector<Clip*> kidFrame1;
    int sceneFrame2 = 0;
};

TEST_F(TimelineTest, ChildKeepsItsInstanceWhileOnTheTimelineAndIsNewAfterLeaving) {
    auto scene = makeScene();
    ASSERT_EQ(scene->currentFrame(), 1);
    auto first = scene->child<Clip>("kid");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->initialised());
    EXPECT_EQ(kidFrame1, (std::vector<Clip*>{first.get()}));

    // Frame 3 is the last of the kid's range, so the jump must keep the instance and not run its
    // first frame again.
    scene->gotoAndStop(3);
    EXPECT_EQ(scene->child<Clip>("kid"), first);
    EXPECT_EQ(kidFrame1.size(), 1u);

    // Frame 4 is the first outside the range. The clip loses its parent although the test still
    // holds it.
    scene->gotoAndStop(4);
    EXPECT_EQ(scene->child("kid"), nullptr);
    EXPECT_EQ(first->parent(), nullptr);

    scene->gotoAndStop(1);  // `first` is still held, so a new instance cannot reuse its address
    auto second = scene->child<Clip>("kid");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(kidFrame1, (std::vector<Clip*>{first.get(), second.get()}));
    // Back between the placements below and above it.
    EXPECT_EQ(childNames(*scene), (std::vector<std::string>{"bg", "kid", "mover"}));
}

TEST_F(TimelineTest, LaterPlacementsStackAboveEarlierOnes) {
    // a 1..3, b 2..3, c 1..3, d 3..3: b must slot in between a and c when it appears.
    world.library.addSymbol(rt::Symbol{"Stack",
                                       3,
                                       {},
                                       {rectPlacement("a", 1, 3), rectPlacement("b", 2, 3),
                                        rectPlacement("c", 1, 3), rectPlacement("d", 3, 3)}});
    // The clip is never put on the stage: placing children does not depend on that.
    auto stack = world.library.create("Stack");
    struct Step {
        int frame;
        std::vector<std::string> names;
    };
    // The steps jump both ways. From 1 to 3, b and d arrive together; from 3 to 1 both go; from 1
    // to 2, b has to be inserted between two children that are already there.
    const Step steps[] = {{1, {"a", "c"}},
                          {3, {"a", "b", "c", "d"}},
                          {1, {"a", "c"}},
                          {2, {"a", "b", "c"}},
                          {3, {"a", "b", "c", "d"}}};
    for (const Step& s : steps) {
        stack->gotoAndStop(s.frame);
        EXPECT_EQ(childNames(*stack), s.names) << "frame " << s.frame;
    }
}

TEST_F(TimelineTest, FrameScriptRunsOnEveryEntryButNotOnGotoToTheSameFrame) {
    auto scene = makeScene();
    EXPECT_EQ(sceneFrame2, 0);
    scene->gotoAndStop(2);
    EXPECT_EQ(sceneFrame2, 1);
    scene->gotoAndStop(2);
    EXPECT_EQ(sceneFrame2, 1);
    scene->gotoAndStop(3);
    scene->gotoAndStop(2);
    EXPECT_EQ(sceneFrame2, 2);
    // 2 to 3 and back to 2: stepping backwards enters the frame like any other move, so the count
    // goes from 2 to 3.
    scene->nextFrame();
    scene->prevFrame();
    EXPECT_EQ(sceneFrame2, 3);
}

TEST_F(TimelineTest, LabelsNameFrames) {
    auto scene = makeScene();
    EXPECT_EQ(scene->currentLabel(), "intro");
    scene->gotoAndStop("middle");
    EXPECT_EQ(scene->currentFrame(), 3);
    EXPECT_EQ(scene->currentLabel(), "middle");
    // Frame 4 has no label of its own, and the "middle" of frame 3 does not carry over to it.
    scene->gotoAndStop(4);
    EXPECT_EQ(scene->currentLabel(), std::nullopt);
    // An unknown label throws before anything moves, so the scene is still on frame 4 afterwards.
    EXPECT_THROW(scene->gotoAndStop("nowhere"), std::invalid_argument);
    EXPECT_EQ(scene->currentFrame(), 4);
}

TEST_F(TimelineTest, PlayAdvancesOneFramePerTickAndLoops) {
    auto scene = makeScene();
    scene->gotoAndStop(3);
    const auto kidBefore = scene->child("kid");
    world.tick(2);
    EXPECT_EQ(scene->currentFrame(), 3);  // stopped

    scene->play();
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        world.tick();
        frames.push_back(scene->currentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{4, 5, 1, 2, 3}));
    // The jump from 1 to 3 at the start did not run the script of frame 2, which it skipped. The
    // one run comes from the loop's pass from 1 to 2.
    EXPECT_EQ(sceneFrame2, 1);
    EXPECT_NE(scene->child("kid"), kidBefore);  // the loop passed frame 4, which has no kid

    scene->stop();
    world.tick(3);
    EXPECT_EQ(scene->currentFrame(), 3);
}

// A frame and the x expected there. The keys are four frames and 100 units apart, so each frame
// adds 25: frame 2 gives 25, frame 3 gives 50.
struct KeyCase {
    int frame;
    double x;
};

class KeyedTransform : public TimelineTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyedTransform, InterpolatesLinearlyBetweenKeys) {
    auto scene = makeScene();
    auto mover = scene->child("mover");
    scene->gotoAndStop(GetParam().frame);
    // Moving along the keys changes the transform of the same instance and does not replace it.
    EXPECT_EQ(scene->child("mover"), mover);
    EXPECT_DOUBLE_EQ(mover->x(), GetParam().x);
    EXPECT_DOUBLE_EQ(mover->y(), 7);  // only keyed once: carried over
}

INSTANTIATE_TEST_SUITE_P(TimelineTest, KeyedTransform,
                         ::testing::Values(KeyCase{1, 0}, KeyCase{2, 25}, KeyCase{3, 50},
                                           KeyCase{5, 100}));

}  // namespace
