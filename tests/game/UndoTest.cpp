// The way back from Reset and Remove: the undo button puts the room back exactly, and goes
// away with its time, another screen or any other change of the room.
#include <gtest/gtest.h>

#include <sstream>

#include "game/GameRoot.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "tests/game/GameHarness.h"

namespace {

using rt::Clip;

// Everything of the chosen room that undo has to give back, node identities included.
struct RoomState {
    // The room's entry of personArray, copied whole, beside the frame each slot's clip stands on.
    // With both kept, an undo that restores the number but not the picture fails the comparison.
    std::vector<int> slots, slotFrames;
    // The address is compared along with the geometry, so a new decoration built at the same place
    // does not count as the old one given back. The doubles are compared exactly, without
    // tolerance.
    struct Node {
        const void* id;
        double x, y, scaleX, scaleY, rotation;
        bool visible, mouseEnabled;
        bool operator==(const Node&) const = default;
    };
    // The display children and zjArr are recorded apart, each in its own order, so an undo that
    // restores the stacking of one but not the other is noticed.
    std::vector<Node> layer, toolbars;
    std::vector<const void*> layerList;
    const void *selected, *created;
    bool toolbarsVisible;
    bool operator==(const RoomState&) const = default;
};

// gtest prints this when a comparison fails. Positions, order and identities are left out, so two
// states that print alike can still differ in those.
std::ostream& operator<<(std::ostream& o, const RoomState& s) {
    o << "slots";
    for (int v : s.slots) o << ' ' << v;
    o << ", " << s.layer.size() << " decorations, " << s.toolbars.size() << " toolbars";
    return o;
}

// The tests play in room 3, which is why they read personArray[2] and click wp3 and wp_mc3. The
// ASSERT in SetUp keeps a test body from running when the room was not reached.
class Undo : public ::testing::Test {
  protected:
    void SetUp() override {
        g.toRoomChoice();
        g.run("tick 20\nclick **.personSelect_mc3\ntick 40");
        ASSERT_EQ(g.root().currentFrame(), 4);
    }
    game::GameRoot& root() { return g.root(); }
    Clip& layer() { return *root().decorationLayer(); }

    // Takes a snapshot through plain addresses, so holding one does not keep a removed node alive.
    // Two snapshots are equal when nothing recorded in RoomState has changed between them.
    RoomState state() {
        RoomState s;
        s.slots = root().personArray[2];
        // Element 0 serves as the number of slots, so the slots and their clips count from 1: p1,
        // p2 and so on.
        for (int k = 1; k <= s.slots[0]; ++k)
            s.slotFrames.push_back(root()
                                       .roomView()
                                       ->need<Clip>(std::string("p").append(std::to_string(k)))
                                       ->currentFrame());
        // Children are listed by index, which makes the stacking order part of the comparison.
        auto nodes = [](Clip& c) {
            std::vector<RoomState::Node> out;
            for (int i = 0; i < c.numChildren(); ++i) {
                auto n = c.getChildAt(i);
                out.push_back({n.get(), n->x(), n->y(), n->scaleX(), n->scaleY(), n->rotation(),
                               n->visible(), n->mouseEnabled()});
            }
            return out;
        };
        s.layer = nodes(layer());
        s.toolbars = nodes(*root().toolbarLayer());
        for (const auto& d : root().zjArr) s.layerList.push_back(d.get());
        s.selected = root().xz.get();
        s.created = root().aa.get();
        s.toolbarsVisible = root().toolbarLayer()->visible();
        return s;
    }

    // Presses an item on each of two pages, opening the page first because its items are clicked
    // there, then closes the palette so that later clicks meet the room.
    void fillSlots() {
        g.run("click root.wp3.ctrl_mc1\ntick 40\nclick root.wp_mc3.客厅按钮墙纸_581.p4");
        g.run("click root.wp3.ctrl_mc2\ntick 40\nclick root.wp_mc3.客厅按钮地板_572.p2");
        g.run("click **.close_mc\ntick 40");
    }
    // Twelve decorations spread over the room, turned, scaled and mirrored, restacked.
    void furnish() {
        // One clip stands in for all the palette items: its tag is changed before each press, and
        // drag_start gets the event directly without any page being open.
        auto item = std::make_shared<Clip>();
        item->addEventListener(rt::events::MOUSE_DOWN,
                               rt::listener(&root(), &game::GameRoot::drag_start));
        for (int i = 0; i < 12; ++i) {
            item->setTag("i", i * 3);
            rt::MouseEvent press(rt::events::MOUSE_DOWN, 640, 384);
            item->dispatchEvent(press);
        }
        g.run("tick 40");
        for (int i = 0; i < 12; ++i) {
            auto d = root().zjArr[i];
            // Two rows of six: decoration 0 goes to (-500, -180), 5 to (500, -180), 6 to (-500,
            // 40) and 11 to (500, 40).
            d->setPosition(-500 + (i % 6) * 200, -180 + (i / 6) * 220);
            d->setRotation(i * 25 - 90);
            // Every third one is mirrored by a negative scaleX. Decoration 3 gets -0.9 across and
            // 0.9 down, decoration 11 gets 1.7 both ways.
            d->setScaleX((i % 3 == 0 ? -1 : 1) * (0.6 + 0.1 * i));
            d->setScaleY(0.6 + 0.1 * i);
        }
        // The layer and the list move alike, as the toolbar moves them.
        for (auto [from, to] : {std::pair{0, 11}, std::pair{7, 2}, std::pair{10, 0}}) {
            // The copied pointer keeps the decoration alive through the erase. The target index
            // counts after the removal: moving 0 to 11 leaves eleven entries, so the insert lands
            // at the end.
            auto d = root().zjArr[from];
            root().zjArr.erase(root().zjArr.begin() + from);
            root().zjArr.insert(root().zjArr.begin() + to, d);
            layer().setChildIndex(d.get(), to);
        }
        root().resetp7();
    }
    // Pointer down and up on a decoration: it is selected and its toolbar shown.
    void select(const rt::DisplayObject& d) {
        // Move, down and up share one point, so the press selects without dragging the decoration
        // elsewhere.
        const rt::Point p = app::ScenarioRunner::aimPoint(g.app().stage(), d);
        std::ostringstream at;
        at << p.x << ' ' << p.y;
        g.run("move " + at.str() + "\ndown " + at.str() + "\nup " + at.str());
    }
    // Asks more than undoShown: something must also take a press at that fixed stage point.
    bool offered() { return g.app().stage().hitTarget({1207, 470}) != nullptr && undoShown(); }
    // A button that does not exist and one that is hidden both count as not shown.
    bool undoShown() {
        auto b = root().child("undo_btn");
        return b && b->visible();
    }

    GameHarness g{game::defaultComponents(), "undo", GameHarness::noAds()};
};

// What is done to the room before the action. A case with selected needs decorations too, since
// the test picks zjArr[4]. The name becomes part of the test's name, so it must be unique and made
// of letters and digits.
struct RoomCase {
    const char* name;
    bool slots;
    bool decorations;
    bool selected;
};

class UndoRestores : public Undo, public ::testing::WithParamInterface<RoomCase> {};

// Both actions run in the same room, so Remove starts from what the undo of Reset gave back. It
// therefore also shows that the restored selection still works.
TEST_P(UndoRestores, AfterResetAndAfterRemove) {
    const RoomCase& c = GetParam();
    if (c.slots) fillSlots();
    if (c.decorations) furnish();
    if (c.selected) select(*root().zjArr[4]);
    for (const char* action : {"reset", "remove"}) {
        SCOPED_TRACE(action);
        const bool remove = std::string(action) == "remove";
        if (remove && !c.selected) continue;  // Remove acts on a selected decoration
        const RoomState before = state();
        g.run(remove ? "click **.removeClip" : "click root.reset_btn");
        // Resetting an empty room changes nothing to compare, yet the undo button is still
        // expected below.
        if (c.slots || c.decorations) {
            EXPECT_NE(state(), before);
        }
        ASSERT_TRUE(undoShown());
        g.run("click **.undo_btn");  // at once: it takes presses from the moment it shows
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(undoShown()) << "used up";
        // Compared once more after some ticks, to catch anything that alters the restored room a
        // little later.
        g.run("tick 10");
        EXPECT_EQ(state(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, UndoRestores,
                         ::testing::Values(RoomCase{"empty", false, false, false},
                                           RoomCase{"slotsOnly", true, false, false},
                                           RoomCase{"twelveDecorations", true, true, false},
                                           RoomCase{"decorationSelected", true, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Undo, TheButtonIsAnIconClearOfTheScreensControls) {
    fillSlots();
    g.run("click root.reset_btn");
    ASSERT_TRUE(offered());
    auto b = root().need("undo_btn");
    const rt::Rect r = b->stageBounds();
    EXPECT_GE(r.w, 88);
    EXPECT_GE(r.h, 88);
    for (const char* other : {"wp3", "show_btn", "reset_btn", "more_btn", "music_mc"}) {
        const rt::Rect o = root().need(other)->stageBounds();
        // Two boxes are apart when one ends before the other begins on either axis. Touching edges
        // pass: a button ending at x 100 beside a control starting at x 100 is apart.
        const bool apart =
            r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
        EXPECT_TRUE(apart) << other;
    }
    EXPECT_LT(r.y + r.h, 592) << "above the open palette pages";
    g.run("click root.wp3.ctrl_mc9\ntick 40");
    // With a palette page open, the hit at the button's centre must be the button itself, so
    // neither the page nor a child of the button may take the press.
    EXPECT_EQ(g.app().stage().hitTarget({r.x + r.w / 2, r.y + r.h / 2}), b.get());
}

TEST_F(Undo, GoesWithItsTime) {
    fillSlots();
    // The two waits bracket the end of the offer: it still stands after 7900 and is gone by 8100.
    g.run("click root.reset_btn\nwait 7900");
    EXPECT_TRUE(undoShown());
    g.run("wait 200");
    EXPECT_FALSE(undoShown());
    EXPECT_EQ(root().personArray[2][1], 0) << "the reset stands";
}

// Frame 5 is the screen behind show_btn. Leaving the room drops the offer without undoing the
// reset.
TEST_F(Undo, GoesWithTheScreen) {
    fillSlots();
    g.run("click root.reset_btn\nclick root.show_btn\ntick 30");
    ASSERT_EQ(root().currentFrame(), 5);
    EXPECT_FALSE(undoShown());
    EXPECT_EQ(root().personArray[2][1], 0);
}

// Any other change of the room ends the offer; what does not change it leaves it standing.
TEST_F(Undo, GoesWithAnyOtherChangeOfTheRoom) {
    struct Case {
        const char* what;
        // Left empty for the pressed decoration, whose stage point has to be worked out while the
        // test runs.
        const char* lines;
        bool stays;
    };
    const Case cases[] = {
        {"a slot item", "click root.wp3.ctrl_mc1\ntick 40\nclick root.wp_mc3.客厅按钮墙纸_581.p2",
         false},
        {"a new decoration", "click root.wp3.ctrl_mc9\ntick 40\nclick **.p21", false},
        {"a decoration pressed", "", false},
        {"a tab and the close button", "click root.wp3.ctrl_mc1\ntick 40\nclick **.close_mc", true},
    };
    // Furnished once for all the cases. Each case removes a decoration and just the last takes it
    // back, so the list shrinks as they run; twelve are enough to keep indices 3 and 5 valid
    // throughout.
    furnish();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(*root().zjArr[3]);
        g.run("click **.removeClip");
        ASSERT_TRUE(undoShown());
        if (*c.lines)
            g.run(c.lines);
        else
            select(*root().zjArr[5]);
        g.run("tick");
        EXPECT_EQ(undoShown(), c.stays);
        if (c.stays) g.run("click **.undo_btn");
    }
}

}  // namespace
