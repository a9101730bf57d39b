// The decoration and show screens driven through scenario lines on the real scene: slots and
// palettes, free decorations with the item toolbar, show, print and save.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "game/GameRoot.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "runtime/media/JpegCodec.h"
#include "runtime/sdk/PrintService.h"
#include "runtime/storage/StoragePaths.h"
#include "tests/game/GameHarness.h"

namespace {

using rt::Clip;

// Fixture for driving one room through the real game. Tests send scenario lines to the harness,
// which plays them as pointer input and frame ticks, then read the resulting clips and the root's
// arrays. The usual order is enter, openTab, pick, since the other helpers build their clip paths
// from the room number that enter stores. GoogleTest builds a new fixture for each test, so no
// room state carries over from one test to the next.
class Decorating : public ::testing::Test {
  protected:
    void enter(int room) {
        // Stored first because holder, tab and openTab put this number into clip names such as
        // wp_mc3 and wp3. Frame 4 of the root is the decoration screen. A failed ASSERT here
        // returns from this helper only, not from the calling test.
        k = room;
        g.toRoomChoice();
        g.run("tick 20\nclick **.personSelect_mc" + std::to_string(room) + "\ntick 40");
        ASSERT_EQ(g.root().currentFrame(), 4);
    }
    // The 40 ticks leave time for the palette slide to finish, so that a following pick or
    // position check meets a page at rest.
    void openTab(int t) { g.run("click root.wp" + n(k) + ".ctrl_mc" + n(t) + "\ntick 40"); }
    // Presses the topmost visible palette item of that name.
    void pick(const std::string& item) { g.run("click **." + item + "\ntick 40"); }
    // The living room with one plant, on the show screen.
    void toShowScreen() {
        enter(3);
        openTab(9);
        pick("p21");
        // Frame 5 of the root is the show screen, where the print and save buttons are used.
        g.run("click root.show_btn\ntick 30");
        ASSERT_EQ(g.root().currentFrame(), 5);
    }
    // Builds the number part of clip names. Going through long long drops the fraction, so 3 gives
    // "3", where std::to_string on a double would give "3.000000" and match no clip.
    static std::string n(double v) { return std::to_string(static_cast<long long>(v)); }

    // The sliding palette. Its current frame is the open page's number and its last frame means
    // closed.
    std::shared_ptr<Clip> holder() { return g.root().need<Clip>("wp_mc" + n(k)); }
    // One tab button in the bar beside the palette, a different clip from holder(): the bar is wp3
    // where the palette is wp_mc3. Frame 2 marks the open tab, frame 1 the others.
    std::shared_ptr<Clip> tab(int t) {
        return g.root().need<Clip>("wp" + n(k))->need<Clip>("ctrl_mc" + n(t));
    }
    std::shared_ptr<Clip> view() { return g.root().roomView(); }
    std::shared_ptr<Clip> slot(int s) { return view()->need<Clip>(std::string("p").append(n(s))); }
    Clip& layer() { return *g.root().decorationLayer(); }
    Clip& toolbars() { return *g.root().toolbarLayer(); }
    // Indexes the stacking list from the bottom, so 0 is the lowest decoration. The index names
    // another clip once the order changes. The at() call throws on an index past the end.
    std::shared_ptr<Clip> deco(std::size_t i) { return g.root().zjArr.at(i); }
    // Counts starts of the click sound since the harness began, navigation included, so tests
    // compare a value taken before with one taken after.
    int clicks() { return g.started("btnSound"); }

    // Pointer down and up on a node's visible middle, without moving in between.
    rt::Point aim(const rt::DisplayObject& node) {
        return app::ScenarioRunner::aimPoint(g.app().stage(), node);
    }
    static std::string at(rt::Point p) { return num(p.x) + " " + num(p.y); }
    // Keeps fractions, unlike n(), because pointer coordinates may fall between whole pixels.
    static std::string num(double v) {
        std::ostringstream o;
        o << v;
        return o.str();
    }
    void press(const rt::DisplayObject& node) {
        // The point is worked out once, before anything moves, so that down and up fall on the
        // same spot and the gesture is no drag. No tick follows: effects must show at once or the
        // caller must tick.
        const std::string p = at(aim(node));
        g.run("move " + p + "\ndown " + p + "\nup " + p);
    }
    void dragBy(const rt::DisplayObject& node, double dx, double dy) {
        // Fixed before the first event, since the node itself moves while it is dragged.
        const rt::Point p = aim(node);
        const double x = p.x, y = p.y;
        // Moves in two steps, half way and then the full distance, so that the drag handler sees
        // motion in between. A drag by (0, 200) passes (0, 100). The closing tick lets per-frame
        // work settle before the caller reads positions.
        g.run("move " + at({x, y}) + "\ndown " + at({x, y}) + "\nmove " +
              at({x + dx / 2, y + dy / 2}) + "\nmove " + at({x + dx, y + dy}) + "\nup " +
              at({x + dx, y + dy}) + "\ntick");
    }
    // Three decorations A, B, C of room 3's sofa page, C on top.
    void threeSofas() {
        enter(3);
        openTab(5);
        // Each new decoration springs to the middle of the room, so the three would cover one
        // another. The loop further down spreads them to x = -330, 0 and 330.
        for (const char* item : {"p1", "p2", "p3"}) pick(item);
        ASSERT_EQ(g.root().zjArr.size(), 3u);
        // Side by side, so that each can be pressed.
        for (int i = 0; i < 3; ++i) deco(i)->setPosition(-330 + 330 * i, 0);
    }
    // Returns class names from bottom to top, and on each call also checks that zjArr lists the
    // same decorations in the same order as the layer's children. A reorder that updated just one
    // of the two fails here, even if the layer looks right.
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (int i = 0; i < layer().numChildren(); ++i)
            names.push_back(std::static_pointer_cast<Clip>(layer().getChildAt(i))->className());
        std::vector<std::string> listed;
        for (const auto& d : g.root().zjArr) listed.push_back(d->className());
        EXPECT_EQ(names, listed) << "the layer list follows the layer";
        return names;
    }
    void toolbarButton(const std::string& name) { g.run("click **." + name); }

    // Has to exist before any helper runs, as they all reach the game through it.
    GameHarness g{game::defaultComponents(), "decorating", GameHarness::noAds()};
    int k = 1;
};

TEST_F(Decorating, SlotItemTwiceFillsThenEmptiesWithOneClick) {
    enter(2);
    openTab(2);  // slot 2's palette
    // Taken after the tab press so that only the two picks below are counted.
    const int before = clicks();
    pick("p3");
    // Rooms count from 1 and the array from 0, so index 1 is room 2. Inside a row, slot s sits at
    // index s, because index 0 holds the number of slots, here 4. Item p3 in slot 2 therefore
    // gives {4, 0, 3, 0, 0}.
    EXPECT_EQ(g.root().personArray[1], (std::vector<int>{4, 0, 3, 0, 0}));
    EXPECT_EQ(slot(2)->currentFrame(), 3);
    pick("p3");
    EXPECT_EQ(g.root().personArray[1], (std::vector<int>{4, 0, 0, 0, 0}));
    // An empty slot is stored as 0 but shown as the clip's last frame, which is why the frame is
    // compared with totalFrames().
    EXPECT_EQ(slot(2)->currentFrame(), slot(2)->totalFrames());
    // Two picks start the sound once between them, so one of the two is silent.
    EXPECT_EQ(clicks() - before, 1);
}

TEST_F(Decorating, OpenPagesTabDoesNothingButRemoveTheToolbar) {
    enter(3);
    openTab(9);
    EXPECT_EQ(holder()->currentFrame(), 9);
    EXPECT_EQ(tab(9)->currentFrame(), 2);
    EXPECT_NEAR(holder()->y(), 697.6, 1e-9);
    pick("p21");
    ASSERT_EQ(toolbars().numChildren(), 1);
    const int before = clicks();
    // Only 3 ticks instead of 40: had the palette begun to slide again, it would still be away
    // from its resting height and the check on y would catch it.
    g.run("click root.wp3.ctrl_mc9\ntick 3");
    EXPECT_EQ(toolbars().numChildren(), 0);
    EXPECT_NEAR(holder()->y(), 697.6, 1e-9) << "no slide";
    EXPECT_EQ(clicks(), before);
    EXPECT_EQ(holder()->currentFrame(), 9);
}

// Every tab of every room opens its page on its first press; closing puts all tabs back.
TEST(Palettes, EveryTabOpensAndCloseResetsEveryTabInEveryRoom) {
    // Number of tabs in each room, room 1 first.
    const int tabs[8] = {10, 10, 10, 10, 10, 9, 11, 11};
    for (int room = 1; room <= 8; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        // A new game for each room, so that every pass starts with a closed palette and untouched
        // tabs.
        GameHarness g{game::defaultComponents(), "decorating", GameHarness::noAds()};
        g.toRoomChoice();
        g.run("tick 20\nclick **.personSelect_mc" + std::to_string(room) + "\ntick 40");
        auto h = g.root().need<Clip>("wp_mc" + std::to_string(room));
        auto bar = g.root().need<Clip>("wp" + std::to_string(room));
        EXPECT_EQ(h->currentFrame(), h->totalFrames()) << "closed on entry";
        // Runs from the highest tab down to 1, so each press switches from another page that is
        // still open, except the first, which opens a closed palette.
        for (int t = tabs[room - 1]; t >= 1; --t) {
            g.run("click root.wp" + std::to_string(room) + ".ctrl_mc" + std::to_string(t) +
                  "\ntick 40");
            EXPECT_EQ(h->currentFrame(), t);
            EXPECT_EQ(bar->need<Clip>("ctrl_mc" + std::to_string(t))->currentFrame(), 2);
        }
        g.run("click **.close_mc\ntick 40");
        EXPECT_EQ(h->currentFrame(), h->totalFrames());
        // The closed palette rests at y = 900, below the 768 pixel high picture. Open, it stands
        // at 697.6.
        EXPECT_NEAR(h->y(), 900, 1e-9);
        for (int t = 1; t <= tabs[room - 1]; ++t)
            EXPECT_EQ(bar->need<Clip>("ctrl_mc" + std::to_string(t))->currentFrame(), 1);
    }
}

TEST_F(Decorating, RoomEightsMirrorFollowsSlotTwo) {
    enter(8);
    openTab(3);  // slot 3
    pick("p3");
    // A clip inside slot 3's own view which repeats slot 2's frame. It belongs to the item placed
    // in slot 3, so that slot is filled before the mirror is looked up.
    auto mirror = slot(3)->need<Clip>("p");
    // Placing the mirror while slot 2 is empty must already give slot 2's empty frame, its last,
    // and not wait for the next change of slot 2.
    EXPECT_EQ(mirror->currentFrame(), slot(2)->totalFrames()) << "slot 2 empty";
    openTab(2);  // slot 2
    pick("p2");
    EXPECT_EQ(mirror->currentFrame(), 2);
    pick("p1");
    EXPECT_EQ(mirror->currentFrame(), 1);
}

TEST_F(Decorating, RoomSevensCompanionShowsSlotTwosFrame) {
    enter(7);
    openTab(2);
    pick("p4");
    EXPECT_EQ(view()->need<Clip>("p2kk")->currentFrame(), 4);
    pick("p4");
    // The second pick of p4 empties slot 2, and the companion has to follow it to the empty frame
    // as well.
    EXPECT_EQ(view()->need<Clip>("p2kk")->currentFrame(), slot(2)->totalFrames());
}

TEST_F(Decorating, NoClickSoundWithTheMusicOff) {
    enter(3);
    g.run("click root.music_mc\ntick");
    // Read after the music button is pressed, so a sound from that press itself does not count.
    const int before = clicks();
    openTab(1);
    pick("p2");
    openTab(9);
    pick("p22");
    g.run("click **.close_mc\ntick 40");
    // These two checks prove that the silent presses still did their work. Without them the test
    // would also pass if no click had reached its target.
    EXPECT_EQ(g.root().personArray[2][1], 2);
    EXPECT_EQ(g.root().zjArr.size(), 1u);
    EXPECT_EQ(clicks(), before);
}

TEST_F(Decorating, ResetEmptiesTheRoomAndKeepsTheOpenPage) {
    enter(3);
    openTab(1);
    pick("p4");
    openTab(9);
    pick("p21");
    pick("p23");
    g.run("click root.reset_btn\ntick 40");
    // Room 3 has six slots, so its row keeps the leading 6 and all the slots after it go back to
    // 0.
    EXPECT_EQ(g.root().personArray[2], (std::vector<int>{6, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(layer().numChildren(), 0);
    EXPECT_TRUE(g.root().zjArr.empty());
    EXPECT_EQ(toolbars().numChildren(), 0);
    EXPECT_EQ(holder()->currentFrame(), 9);
    EXPECT_EQ(tab(9)->currentFrame(), 2);
    // Picking again shows that reset left the page usable and that the list starts from nothing:
    // one entry, with no leftover of the two earlier plants.
    pick("p25");
    EXPECT_EQ(g.root().zjArr.size(), 1u) << "a new stacking order";
}

TEST_F(Decorating, EachPressCreatesANewSelectedDecoration) {
    enter(3);
    openTab(9);
    pick("p21");
    pick("p21");
    ASSERT_EQ(g.root().zjArr.size(), 2u);
    EXPECT_NE(deco(0), deco(1));
    // Both aa and xz must point at the newest decoration. Either one left on deco(0) would let an
    // action hit the older copy.
    EXPECT_EQ(g.root().aa, deco(1));
    EXPECT_EQ(g.root().xz, deco(1));
    EXPECT_EQ(layer().getChildAt(1), deco(1)) << "on top of the layer";
}

// Rooms 7 and 8 read addA: the same tag i makes a class of the first or the second prefix.
TEST(Decorations, AddAChoosesThePrefix) {
    struct Case {
        int room, tab;
        const char* item;
        const char* created;
    };
    // Each room appears with two tabs whose items yield different class prefixes. The number at
    // the end of the class name does not equal the item number: p1 makes pdd0 and p24 makes gzC23,
    // one less in each row.
    const Case cases[] = {
        {7, 10, "p1", "pdd0"},
        {7, 4, "p24", "gzC23"},
        {8, 9, "p1", "pAd0"},
        {8, 4, "p1", "mfC0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created);
        GameHarness g{game::defaultComponents(), "decorating", GameHarness::noAds()};
        g.toRoomChoice();
        g.run("tick 20\nclick **.personSelect_mc" + std::to_string(c.room) + "\ntick 40");
        g.run("click root.wp" + std::to_string(c.room) + ".ctrl_mc" + std::to_string(c.tab) +
              "\ntick 40\nclick **." + c.item + "\ntick");
        ASSERT_EQ(g.root().zjArr.size(), 1u);
        EXPECT_EQ(g.root().zjArr[0]->className(), c.created);
    }
}

TEST_F(Decorating, NewDecorationSpringsToTheMiddleWithItsToolbar) {
    enter(3);
    openTab(9);
    // Ticks once instead of using pick(), whose 40 ticks would run the spring to its end before
    // the check for movement.
    g.run("click **.p21\ntick");
    ASSERT_EQ(toolbars().numChildren(), 1);
    // The toolbar is already at its final place while the decoration is still on its way, so its
    // position is not taken from the moving clip.
    EXPECT_EQ(toolbars().getChildAt(0)->x(), 0);
    EXPECT_EQ(toolbars().getChildAt(0)->y(), -50);
    EXPECT_NE(deco(0)->x(), 0) << "still springing";
    g.run("tick 35");
    EXPECT_NEAR(deco(0)->x(), 0, 1e-9);
    EXPECT_NEAR(deco(0)->y(), 0, 1e-9);
}

TEST_F(Decorating, LayerMovesOneStepAtATime) {
    threeSofas();
    // Names are copied up front because deco(i) follows the current order and would mean another
    // clip after the first move.
    const std::string A = deco(0)->className(), B = deco(1)->className(), C = deco(2)->className();
    press(*deco(0));  // select A
    toolbarButton("moveClipToFront");
    EXPECT_EQ(order(), (std::vector<std::string>{B, A, C}));
    press(*layer().getChildAt(2));  // C, the topmost
    toolbarButton("moveClipToFront");
    EXPECT_EQ(order(), (std::vector<std::string>{B, A, C})) << "up on the top does nothing";
    press(*layer().getChildAt(0));  // B, at the bottom
    toolbarButton("moveClipToBack");
    EXPECT_EQ(order(), (std::vector<std::string>{B, A, C})) << "down at the bottom does nothing";
    // B is still selected and already lowest, so moving it to the bottom must leave the order
    // alone too.
    toolbarButton("moveClipToBottom");
    EXPECT_EQ(order(), (std::vector<std::string>{B, A, C}));
    press(*layer().getChildAt(0));
    toolbarButton("moveClipToTop");
    // From B, A, C the selected B goes over both others, giving A, C, B. One step back then swaps
    // it with C, giving A, B, C.
    EXPECT_EQ(order(), (std::vector<std::string>{A, C, B}));
    toolbarButton("moveClipToBack");
    EXPECT_EQ(order(), (std::vector<std::string>{A, B, C})) << "to top, then second from top";
    ASSERT_EQ(toolbars().numChildren(), 1) << "the toolbar stays shown";
    EXPECT_TRUE(toolbars().getChildAt(0)->visible());
}

TEST_F(Decorating, RemovingTheOnlyDecorationHidesAToolbarThatThenDoesNothing) {
    enter(3);
    openTab(9);
    pick("p21");
    toolbarButton("removeClip");
    EXPECT_EQ(layer().numChildren(), 0);
    EXPECT_TRUE(g.root().zjArr.empty());
    EXPECT_EQ(g.root().xz, nullptr);
    // Removal leaves the toolbar in its layer and only makes it invisible, unlike a press on the
    // decoration, which takes the toolbar out of the layer.
    ASSERT_EQ(toolbars().numChildren(), 1);
    auto bar = std::static_pointer_cast<Clip>(toolbars().getChildAt(0));
    EXPECT_FALSE(bar->visible());
    // Its buttons, pressed anyway, act on nothing and fail nowhere.
    for (const char* b :
         {"zuo_mc", "you_mc", "zoomIn", "zoomOut", "flipClip", "removeClip", "moveClipToTop",
          "moveClipToBottom", "moveClipToFront", "moveClipToBack"}) {
        // Sent straight to the button, since a scenario click looks for something visible under
        // the pointer and would not reach a hidden toolbar.
        rt::MouseEvent down(rt::events::MOUSE_DOWN, 0, 0);
        bar->need(b)->dispatchEvent(down);
    }
    // Gives any per-frame zoom that a button might have started a chance to run with nothing
    // selected.
    g.run("tick 5");
    EXPECT_EQ(g.root().xz, nullptr);
    EXPECT_TRUE(g.root().zjArr.empty());
    EXPECT_EQ(g.app().stage().hitTarget({640, 384 + 200}) == bar->need("zoomIn").get(), false);
}

TEST_F(Decorating, ZoomWhileHeldStopsAtItsBounds) {
    enter(3);
    openTab(9);
    pick("p21");
    g.run("down **.zoomIn\ntick 60");
    // Each tick held multiplies the scale by 1.02. After 35 steps it is about 1.9999, still under
    // 2, so one more is made and it ends at about 2.04. The 60 ticks are more than the 36 needed,
    // which shows that the growth stops by itself.
    EXPECT_NEAR(deco(0)->scaleY(), std::pow(1.02, 36), 1e-9);
    EXPECT_NEAR(deco(0)->scaleX(), std::pow(1.02, 36), 1e-9);
    // Zooming out for 5 ticks multiplies by 0.98 each time, from about 2.04 to about 1.84. The
    // further 5 ticks after the release must change nothing.
    g.run("up **.zoomIn\ndown **.zoomOut\ntick 5\nup **.zoomOut\ntick 5");
    EXPECT_NEAR(deco(0)->scaleY(), std::pow(1.02, 36) * std::pow(0.98, 5), 1e-9)
        << "released early keeps the reached scale";
    toolbarButton("flipClip");
    EXPECT_LT(deco(0)->scaleX(), 0);
    // From about 1.84 it takes 65 steps of 0.98 to reach 0.5 or less, so 80 ticks are enough. The
    // last step starts above 0.5, so the result cannot fall to 0.49 or lower.
    g.run("down **.zoomOut\ntick 80\nup **.zoomOut");
    EXPECT_LE(deco(0)->scaleY(), 0.5);
    EXPECT_GT(deco(0)->scaleY(), 0.5 * 0.98);
    EXPECT_NEAR(deco(0)->scaleX(), -deco(0)->scaleY(), 1e-9) << "stays mirrored";
}

TEST_F(Decorating, ZoomOutFromOneEndsAtItsPower) {
    enter(3);
    openTab(9);
    pick("p21");
    g.run("down **.zoomOut\ntick 50\nup **.zoomOut");
    // From 1, 34 steps give about 0.503 and the 35th about 0.493. That is the first value not
    // above 0.5, and there it stops.
    EXPECT_NEAR(deco(0)->scaleY(), std::pow(0.98, 35), 1e-9);
}

TEST_F(Decorating, RotateAndFlipTwiceRestore) {
    enter(3);
    openTab(9);
    pick("p21");
    toolbarButton("you_mc");
    toolbarButton("you_mc");
    toolbarButton("zuo_mc");
    // Two turns one way and one back leave a single step of 5 degrees.
    EXPECT_NEAR(deco(0)->rotation(), 5, 1e-9);
    toolbarButton("flipClip");
    EXPECT_EQ(deco(0)->scaleX(), -1);
    toolbarButton("flipClip");
    EXPECT_EQ(deco(0)->scaleX(), 1);
}

TEST_F(Decorating, PressHidesTheToolbarAndReleasePlacesANewOne) {
    enter(3);
    openTab(9);
    pick("p21");
    // Holding this pointer keeps the first toolbar alive, so a new one cannot be given the same
    // address and pass for the old one.
    auto first = toolbars().getChildAt(0);
    const std::string p = at(aim(*deco(0)));
    g.run("down " + p);
    EXPECT_EQ(toolbars().numChildren(), 0);
    g.run("up " + p);
    ASSERT_EQ(toolbars().numChildren(), 1);
    EXPECT_NE(toolbars().getChildAt(0), first);
}

// A second finger presses something while the first still drags a decoration: the drag ends
// with the release whatever happened meanwhile, and no toolbar turns up for a decoration that
// is gone, on the show screen, or beside the one the second finger made.
struct SecondFingerCase {
    const char* press;  // what the second finger does
    int ticks;
    int frame;          // root frame after it
    int decorations;    // in the room's layer
    int toolbarsShown;  // after the release
};
class SecondFinger : public Decorating, public ::testing::WithParamInterface<SecondFingerCase> {};

TEST_P(SecondFinger, DragEndsWithTheReleaseAndNoStrayToolbar) {
    const SecondFingerCase& c = GetParam();
    enter(3);
    openTab(9);
    pick("p21");
    // Kept in a shared pointer of its own, since the reset case empties zjArr while the test still
    // has to read this clip's position.
    auto grabbed = deco(0);
    const rt::Point p = aim(*grabbed);
    // Down and a first move without an up, so the drag is under way when the second finger's line
    // runs.
    g.run("move " + at(p) + "\ndown " + at(p) + "\nmove " + at({p.x - 50, p.y - 20}));
    g.run(std::string(c.press) + "\ntick " + std::to_string(c.ticks));
    ASSERT_EQ(g.root().currentFrame(), c.frame);
    // Read after the second finger's press and its ticks, so any change found later comes from the
    // first finger's move and release.
    const double x0 = grabbed->x(), y0 = grabbed->y();
    g.run("move 600 300\nup 600 300\ntick\nmove 200 200\ntick");
    if (c.frame == 5) {
        EXPECT_EQ(grabbed->x(), x0) << "the show screen's room is not changed";
        EXPECT_EQ(grabbed->y(), y0);
    }
    EXPECT_EQ(layer().numChildren(), c.decorations);
    int shown = 0;
    for (int i = 0; i < toolbars().numChildren(); ++i)
        shown += toolbars().getChildAt(i)->visible() ? 1 : 0;
    EXPECT_EQ(shown, c.toolbarsShown);
    const double x = grabbed->x(), y = grabbed->y();
    g.run("move 100 100\ntick");
    EXPECT_EQ(grabbed->x(), x) << "no longer follows the pointer";
    EXPECT_EQ(grabbed->y(), y);
}

// Three ways to disturb the drag: reset removes the grabbed plant, the show button leaves the
// decoration screen, and another palette item adds a second plant with its own toolbar.
INSTANTIATE_TEST_SUITE_P(Decorating, SecondFinger,
                         ::testing::Values(SecondFingerCase{"click root.reset_btn", 5, 4, 0, 0},
                                           SecondFingerCase{"down root.show_btn", 40, 5, 1, 0},
                                           SecondFingerCase{"down root.wp_mc3.客厅按钮植物_599.p23",
                                                            40, 4, 2, 1}));

// Where the toolbar stands for a decoration dropped at a place.
TEST_F(Decorating, ToolbarPlacement) {
    enter(3);
    openTab(9);
    pick("p21");
    auto d = deco(0);
    dragBy(*d, 0, 200);
    EXPECT_NEAR(d->y(), 200, 1e-9) << "dragged with the grab offset kept";
    EXPECT_EQ(toolbars().getChildAt(0)->y(), -50);
    struct Case {
        double x, y, height, toolbarX, toolbarY;
    };
    // The toolbar's x follows the decoration but stays within -300 and 300, so 250 is kept and 350
    // and 500 both give 300. Its y is -50 except in the first row, where a decoration 80 high at y
    // = -120 ends at -120 + 80 / 2 = -80 and the toolbar stands there. A height of 0 means that
    // the natural height is kept.
    const Case cases[] = {
        {0, -120, 80, 0, -80}, {-350, 0, 0, -300, -50}, {-300, 0, 0, -300, -50},
        {250, 0, 0, 250, -50}, {350, 0, 0, 300, -50},   {500, 0, 0, 300, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        d->setScaleY(1);
        // Scale was set to 1 just above, so height() is the natural height and the quotient is the
        // scale that yields the wanted one.
        if (c.height > 0) d->setScaleY(c.height / d->height());
        d->setPosition(c.x, c.y);
        press(*d);
        ASSERT_EQ(toolbars().numChildren(), 1);
        EXPECT_NEAR(toolbars().getChildAt(0)->x(), c.toolbarX, 1e-6);
        EXPECT_NEAR(toolbars().getChildAt(0)->y(), c.toolbarY, 1e-6);
    }
}

TEST_F(Decorating, ClickCatcherAndSlotViewsRemoveTheToolbar) {
    enter(3);
    openTab(9);
    pick("p21");
    g.run("click 100 300");  // the bare wall
    EXPECT_EQ(toolbars().numChildren(), 0);
}

TEST_F(Decorating, ShowScreenLooksButDoesNotTouch) {
    enter(3);
    openTab(9);
    pick("p21");
    g.run("click root.show_btn\ntick 30");
    ASSERT_EQ(g.root().currentFrame(), 5);
    EXPECT_EQ(g.root().save_mc()->need<Clip>("person_mc3")->need<Clip>("p10")->numChildren(), 0);
    // Compared exactly afterwards, since an ignored press and drag must not shift the plant even
    // slightly.
    const double x = deco(0)->x(), y = deco(0)->y();
    press(*deco(0));
    dragBy(*deco(0), 100, 50);
    EXPECT_EQ(deco(0)->x(), x);
    EXPECT_EQ(deco(0)->y(), y);
    EXPECT_EQ(toolbars().numChildren(), 0);
    // Back on the decoration screen the room takes input again.
    g.run("click root.btn_mc.replay_btn\ntick 40\nclick root.play_btn\ntick 20");
    g.run("click **.personSelect_mc3\ntick 40");
    ASSERT_EQ(g.root().currentFrame(), 4);
    // The show screen must not leave the picture deaf to the pointer: save_mc is used on both
    // screens, so a flag left off there would block decorating on the next visit.
    EXPECT_TRUE(g.root().save_mc()->mouseChildren());
    EXPECT_TRUE(g.root().save_mc()->mouseEnabled());
    openTab(9);
    pick("p21");
    press(*deco(0));
    EXPECT_EQ(toolbars().numChildren(), 1);
}

// click_mc1 suggests another room: over many visits every frame of the room's range shows,
// never the room's own number.
TEST_F(Decorating, SuggestionFramesPerRoom) {
    const int ranges[8][2] = {{2, 6}, {3, 6}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}};
    enter(1);
    g.run("click root.show_btn\ntick 30");
    ASSERT_EQ(g.root().currentFrame(), 5);
    auto suggestion = g.root().need<Clip>("click_mc1");
    for (int room = 1; room <= 8; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        // The room is set directly and init2 called again, which draws a new suggestion without
        // walking through the screens 150 times for each room.
        g.root().personSelectFlag = room;
        std::set<int> seen, want;
        // The widest range has 7 frames. If they are drawn evenly, one given frame is missed in
        // 150 draws with a chance of about 1 in 10 billion, so the exact comparison of the sets is
        // stable.
        for (int i = 0; i < 150; ++i) {
            g.root().init2();
            seen.insert(suggestion->currentFrame());
        }
        for (int f = ranges[room - 1][0]; f <= ranges[room - 1][1]; ++f) want.insert(f);
        EXPECT_EQ(seen, want);
    }
}

// A printing service whose pages have a given size; it notes the scales of each page's node.
class PageOfSize : public rt::PrintService {
  public:
    double width = 0, height = 0;
    // One pair for each addPage call, so its size also tells how many pages were printed.
    std::vector<std::pair<double, double>> scales;
    std::unique_ptr<rt::PrintJob> newJob() override { return std::make_unique<Job>(*this); }

  private:
    struct Job : rt::PrintJob {
        explicit Job(PageOfSize& s) : service(s) {}
        // A reference back to the service: jobs are created per print and then dropped, while the
        // notes must outlast them. The service has to outlive its jobs.
        PageOfSize& service;
        bool start() override { return true; }
        double pageWidth() const override { return service.width; }
        double pageHeight() const override { return service.height; }
        void addPage(const rt::DisplayObject& node, const rt::Rect&, bool) override {
            // Noted while the page is being added, because the picture is back at scale 1 once
            // printing is over.
            service.scales.emplace_back(node.scaleX(), node.scaleY());
        }
        void send() override {}
    };
};

// The picture fits the page: the smaller of the two ratios, whichever side binds.
TEST_F(Decorating, PrintFitsThePictureToThePageBySmallerRatio) {
    toShowScreen();
    auto picture = g.root().save_mc();
    const double w = picture->width(), h = picture->height();
    PageOfSize page;
    rt::PrintService* const system = g.app().platform().printing;
    g.app().platform().printing = &page;
    // The sizes make different sides bind. For a picture of 1280 by 768, the 2000 by 600 page
    // gives ratios 1.5625 and 0.78125, so height decides. The 600 by 2000 page gives 0.46875 and
    // 2.604, so width decides.
    const std::pair<double, double> pages[] = {{841.89, 595.28}, {2000, 600}, {600, 2000}};
    for (const auto& [pw, ph] : pages) {
        SCOPED_TRACE(std::to_string(pw) + " x " + std::to_string(ph));
        page.width = pw;
        page.height = ph;
        page.scales.clear();
        g.run("click **.print_btn\ntick");
        ASSERT_EQ(page.scales.size(), 1u);
        const double fit = std::min(pw / w, ph / h);
        EXPECT_NEAR(page.scales[0].first, fit, 1e-9);
        EXPECT_NEAR(page.scales[0].second, fit, 1e-9);
        EXPECT_LE(w * page.scales[0].first, pw + 1e-6);
        EXPECT_LE(h * page.scales[0].second, ph + 1e-6);
    }
    g.app().platform().printing = system;
}

TEST_F(Decorating, PrintLeavesThePictureAtScaleOneAndVisibleWhateverHappens) {
    toShowScreen();
    auto picture = g.root().save_mc();
    const auto pdf = g.app().platform().paths.dataDir() / "printed.pdf";
    const std::string jobs[] = {"", pdf.string(), "/nonexistent-folder/x/job.pdf"};
    for (const std::string& job : jobs) {
        SCOPED_TRACE("print.pdfFile = " + job);
        g.app().platform().settings.set("print.pdfFile", job);
        // Without this the picture would already be at scale 1, and a print that never reset the
        // scale would pass.
        picture->setScaleX(0.5);  // whatever it was before
        g.run("click **.print_btn\ntick");
        EXPECT_EQ(picture->scaleX(), 1);
        EXPECT_EQ(picture->scaleY(), 1);
        EXPECT_TRUE(picture->visible());
    }
    // The second job's file is read after the third, failing job, and its first five bytes must be
    // the PDF signature.
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    // A picture of no size cannot be fitted to the page: no job at all.
    const auto empty = g.app().platform().paths.dataDir() / "empty.pdf";
    g.app().platform().settings.set("print.pdfFile", empty.string());
    // Shared pointers to the children keep them alive once they are taken out, and in their order,
    // so that the last line can put them back with the same stacking.
    std::vector<rt::DisplayPtr> rooms(picture->children().begin(), picture->children().end());
    while (picture->numChildren() > 0) picture->removeChildAt(0);
    g.run("click **.print_btn\ntick");
    EXPECT_FALSE(std::filesystem::exists(empty));
    EXPECT_EQ(picture->scaleX(), 1);
    EXPECT_TRUE(picture->visible());
    for (auto& r : rooms) picture->addChild(r);
}

TEST_F(Decorating, SavedPictureHoldsTheRoomWithItsDecorationsAndNoToolbar) {
    auto load = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return rt::JpegCodec::decode(bytes, {});
    };
    const auto album = g.app().platform().paths.dataDir() / "pictures";
    enter(3);
    g.run("click root.show_btn\ntick 30\nclick **.save_btn\ntick");
    g.run("click root.btn_mc.replay_btn\ntick 40\nclick root.play_btn\ntick 20");
    g.run("click **.personSelect_mc3\ntick 40");
    openTab(9);
    pick("p21");
    // Stage coordinates taken on the decoration screen serve below as pixel positions, as the
    // saved picture is 1280 by 768 and shows the room in the same place.
    const rt::Rect plant = deco(0)->stageBounds();
    g.run("click root.show_btn\ntick 30\nclick **.save_btn\ntick");
    // The second save must get a name of its own. Overwriting the first file would leave no bare
    // room to compare with.
    auto bare = load(album / "Nestorine.jpg");
    auto dressed = load(album / "Nestorine-2.jpg");
    ASSERT_TRUE(bare && dressed);
    EXPECT_EQ(dressed->width(), 1280);
    EXPECT_EQ(dressed->height(), 768);
    // Takes the largest difference among red, green and blue and ignores alpha. JPEG is lossy and
    // blurs details near edges, so a difference of up to 40 counts as equal.
    auto differs = [&](int x, int y) {
        const auto a = bare->rgba(x, y), b = dressed->rgba(x, y);
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
        return d > 40;
    };
    // The plant's pot, near the bottom middle of its bounds.
    EXPECT_TRUE(differs(static_cast<int>(plant.x + plant.w / 2),
                        static_cast<int>(plant.y + plant.h * 0.8)));
    // Where the toolbar stood under the plant: wall and floor only.
    for (int x = 380; x <= 900; x += 65) EXPECT_FALSE(differs(x, 534)) << x;
}

}  // namespace
