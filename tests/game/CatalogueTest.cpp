#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "game/Catalogue.h"
#include "game/GameRoot.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "tests/game/GameHarness.h"

namespace {

using game::catalogue::DecorationGroup;
using game::catalogue::SlotGroup;
using rt::Clip;

struct RoomFacts {
    int tabs;
    double openY;
    const char* prefix;
    const char* prefixAddA;
    int slots;
};
// The rooms as the game describes them, independent of the code under test.
const RoomFacts kRooms[8] = {
    {10, 697.6, "p1c", nullptr, 4}, {10, 697.6, "p1s", nullptr, 4},  {10, 697.6, "p1a", nullptr, 6},
    {10, 697.6, "p1m", nullptr, 4}, {10, 568.85, "p1e", nullptr, 3}, {9, 582.4, "p1d", nullptr, 3},
    {11, 641.8, "gzC", "pdd", 3},   {11, 641.8, "mfC", "pAd", 3},
};

// The editor's names of numbered children: stem + number.
std::string numbered(std::string stem, int n) {
    stem.append(std::to_string(n));
    return stem;
}

const DecorationGroup* decorationRow(const std::string& cls) {
    for (const auto& r : game::catalogue::decorationGroups())
        if (cls == r.className) return &r;
    return nullptr;
}
const SlotGroup* slotRow(const std::string& cls) {
    for (const auto& r : game::catalogue::slotGroups())
        if (cls == r.className) return &r;
    return nullptr;
}

// Opaque pixels of a node's own drawing, rendered to fit 64 x 64.
int paintedPixels(const rt::DisplayObject& node) {
    const rt::Rect b = node.localBounds();
    if (b.empty()) return 0;
    const double k = 64 / std::max(b.w, b.h);
    rt::Renderer r(64, 64);
    r.renderNode(node, rt::Matrix{k, 0, 0, k, -b.x * k, -b.y * k});
    int n = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) n += r.pixels()[y * r.stride() + x * 4 + 3] > 0;
    return n;
}

bool inside(const rt::DisplayObject* hit, const rt::DisplayObject* node) {
    for (; hit; hit = hit->parent())
        if (hit == node) return true;
    return false;
}

// A stage point where the pointer reaches the node through hit testing.
std::optional<rt::Point> reachable(const rt::Stage& stage, const rt::DisplayObject& node) {
    const rt::Rect b = node.stageBounds();
    for (int gy = 1; gy < 12; ++gy)
        for (int gx = 1; gx < 12; ++gx) {
            // whole coordinates, so the scenario line names exactly the point tested
            const rt::Point p{std::round(b.x + b.w * gx / 12), std::round(b.y + b.h * gy / 12)};
            if (inside(stage.hitTarget(p), &node)) return p;
        }
    return std::nullopt;
}

bool overlaps(const rt::Rect& a, const rt::Rect& b) {
    return !a.intersected(b).empty();
}

class RoomCatalogue : public ::testing::TestWithParam<int> {};

// Every tab opens its page clear of the tab bar and the buttons; every item on it is in
// reach of the pointer, fills its slot or creates the decoration its tags name, and that
// decoration or slot item draws something.
TEST_P(RoomCatalogue, EveryTabOpensAPageWhoseItemsAct) {
    const int room = GetParam();
    const RoomFacts& facts = kRooms[room - 1];
    GameHarness g(game::defaultComponents(), "catalogue" + std::to_string(room));
    g.toRoomChoice();
    g.run("tick 16\nclick **.personSelect_mc" + std::to_string(room) + "\ntick 30");
    game::GameRoot& root = g.root();
    ASSERT_EQ(root.personSelectFlag, room);
    const std::string k = std::to_string(room);
    auto holder = root.need<Clip>("wp_mc" + k);
    auto bar = root.need<Clip>("wp" + k);
    auto view = root.save_mc()->need<Clip>("person_mc" + k);
    auto layer = view->need<Clip>("p9");
    const rt::Stage& stage = *root.stage();
    ASSERT_EQ(bar->numChildren(), facts.tabs);
    std::set<int> slotsOffered;

    for (int t = 1; t <= facts.tabs; ++t) {
        SCOPED_TRACE("room " + k + " tab " + std::to_string(t));
        g.run("click root.wp" + k + ".ctrl_mc" + std::to_string(t) + "\ntick 45");
        ASSERT_EQ(holder->currentFrame(), t);
        EXPECT_NEAR(holder->y(), facts.openY, 0.01);
        const rt::Rect page = holder->stageBounds();
        EXPECT_GE(page.y, bar->stageBounds().bottom());
        for (const char* button : {"show_btn", "reset_btn", "more_btn"})
            EXPECT_FALSE(overlaps(page, root.need(button)->stageBounds())) << button;

        int items = 0;
        for (const auto& child : holder->children()) {
            auto group = std::dynamic_pointer_cast<Clip>(child);
            if (!group) continue;
            const DecorationGroup* deco = decorationRow(group->className());
            const SlotGroup* slot = slotRow(group->className());
            if (!deco && !slot) continue;
            const int first = deco ? deco->first : 1, last = deco ? deco->last : slot->items;
            for (int a = first; a <= last; ++a) {
                auto item = group->need<Clip>(numbered("p", a));
                SCOPED_TRACE(group->className() + ".p" + std::to_string(a));
                const auto at = reachable(stage, *item);
                ASSERT_TRUE(at) << "no visible pixel of the item takes the pointer";
                const std::string xy = std::to_string(static_cast<int>(at->x)) + " " +
                                       std::to_string(static_cast<int>(at->y));
                const int before = layer->numChildren();
                g.run("down " + xy + "\nup " + xy + "\ntick");
                ++items;
                if (deco) {
                    ASSERT_EQ(layer->numChildren(), before + 1);
                    auto made = std::dynamic_pointer_cast<Clip>(layer->children().back());
                    const char* prefix =
                        deco->addA == 1 && facts.prefixAddA ? facts.prefixAddA : facts.prefix;
                    EXPECT_EQ(made->className(), prefix + std::to_string(a - 1));
                    // the palette shows the decoration it creates
                    EXPECT_EQ(item->className(), made->className());
                    EXPECT_GT(paintedPixels(*made), 200);
                } else {
                    ASSERT_LE(slot->slot, facts.slots)
                        << "a slot palette for a slot the room lacks";
                    slotsOffered.insert(slot->slot);
                    const auto& slots = root.personArray[room - 1];
                    // Pressing the item shown already empties the slot; press again then.
                    if (slots.at(slot->slot) != a) g.run("down " + xy + "\nup " + xy + "\ntick");
                    ASSERT_EQ(slots.at(slot->slot), a);
                    auto slotView = view->need<Clip>(numbered("p", slot->slot));
                    EXPECT_EQ(slotView->currentFrame(), a);
                    EXPECT_GT(paintedPixels(*slotView), 200);
                }
            }
        }
        EXPECT_GT(items, 0) << "a page without items";
        // Pages are re-entered and armed again after the slide back.
        g.run("click root.wp_mc" + k + ".close_mc\ntick 45");
    }
    EXPECT_EQ(static_cast<int>(slotsOffered.size()), facts.slots) << "a slot without a palette";
}

INSTANTIATE_TEST_SUITE_P(AllRooms, RoomCatalogue, ::testing::Range(1, 9));

// Each table row is one family: the tags its script writes follow from the row alone.
TEST(CatalogueTables, RowsMatchTheirItemRangesAndRooms) {
    int room3 = 0, room4 = 0;
    for (const auto& r : game::catalogue::decorationGroups()) {
        EXPECT_LE(r.first, r.last) << r.className;
        if (r.room == game::catalogue::kRoom7Or8) {
            EXPECT_NE(r.addA, game::catalogue::kNoAddA);
        }
        if (r.room == 3) room3 += r.last - r.first + 1;
        if (r.room == 4) room4 += r.last - r.first + 1;
    }
    EXPECT_EQ(game::catalogue::decorationGroups().size(), 53u);
    EXPECT_EQ(game::catalogue::slotGroups().size(), 15u);
    EXPECT_EQ(room3, 37);  // p1a0 .. p1a36
    EXPECT_EQ(room4, 40);  // p1m5 .. p1m9 and p1m15 .. p1m49
}

TEST(Catalogue, LivingRoomPlantTwentyOneCreatesItsOwnClass) {
    GameHarness g(game::defaultComponents(), "catalogue-plant");
    g.toRoomChoice();
    g.run("tick 16\nclick **.personSelect_mc3\ntick 30");
    g.run("click root.wp3.ctrl_mc9\ntick 45");
    auto item = g.root().need<Clip>("wp_mc3")->need<Clip>("客厅按钮植物_599")->need<Clip>("p21");
    EXPECT_EQ(item->className(), "p1a20");  // the palette shows the decoration itself
    EXPECT_EQ(item->tag("i"), 20);
    g.run("down root.wp_mc3.客厅按钮植物_599.p21\nup root.wp_mc3.客厅按钮植物_599.p21");
    EXPECT_EQ(g.root().aa->className(), "p1a20");
}

// Slot views p1 .. p3 of a scripted room take the toolbar away; the fourth does not.
TEST(Catalogue, OnlyTheFirstThreeSlotViewsOfAScriptedRoomRemoveTheToolbar) {
    GameHarness g(game::defaultComponents(), "catalogue-slots");
    g.toRoomChoice();
    g.run("tick 16\nclick **.personSelect_mc1\ntick 30");
    game::GameRoot& root = g.root();
    auto view = root.save_mc()->need<Clip>("person_mc1");
    ASSERT_EQ(view->className(), "元件301_89");
    auto toolbar = view->need<Clip>("p10");
    root.personArray[0] = {4, 0, 2, 0, 1};
    root.displayPerson(root.personArray[0], *view, 1);
    g.run(
        "click root.wp1.ctrl_mc5\ntick 45\ndown root.wp_mc1.元件137_437.p1\nup "
        "root.wp_mc1.元件137_437.p1");
    ASSERT_EQ(toolbar->numChildren(), 1);
    rt::Event press(rt::events::MOUSE_DOWN);
    view->need("p4")->dispatchEvent(press);
    EXPECT_EQ(toolbar->numChildren(), 1);
    view->need("p2")->dispatchEvent(press);
    EXPECT_EQ(toolbar->numChildren(), 0);
}

// Room 8's mirror (slot 3, item 3) shows slot 2's bathtub, also when slot 2 changes later
// and when the mirror is hung after the bathtub.
TEST(Catalogue, BathroomMirrorFollowsSlotTwo) {
    GameHarness g(game::defaultComponents(), "catalogue-mirror");
    g.toRoomChoice();
    g.run("tick 16\nclick **.personSelect_mc8\ntick 30");
    auto view = g.root().save_mc()->need<Clip>("person_mc8");
    auto press = [&](int tab, const std::string& group, int item) {
        g.run("click root.wp8.ctrl_mc" + std::to_string(tab) + "\ntick 40\nclick root.wp_mc8." +
              group + numbered(".p", item) + "\ntick");
    };
    press(2, "元件331_705", 2);
    press(3, "元件332_709", 3);
    auto mirror = view->need<Clip>("p3")->need<Clip>("p");
    EXPECT_EQ(mirror->className(), "EL_018_2984_338");
    EXPECT_EQ(mirror->currentFrame(), 2);
    press(2, "元件331_705", 1);
    EXPECT_EQ(mirror->currentFrame(), 1);
    press(2, "元件331_705", 1);  // the same bathtub again empties slot 2
    EXPECT_EQ(mirror->currentFrame(), view->need<Clip>("p2")->totalFrames());
    EXPECT_GT(paintedPixels(*view->need<Clip>("p3")), 200);
}

}  // namespace

namespace {

std::string pointText(const rt::Point& p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

// In every scripted room a press on the wall or the floor reaches the slot view through hit
// testing and takes the toolbar away, also when the pointer is let go elsewhere.
TEST(Catalogue, WallAndFloorPressesOfAScriptedRoomTakeTheToolbarAway) {
    for (const auto& row : game::catalogue::scriptedRoomViews()) {
        const std::string k = std::to_string(row.room);
        SCOPED_TRACE("room " + k);
        GameHarness g(game::defaultComponents(), "catalogue-press" + k);
        g.toRoomChoice();
        g.run("tick 16\nclick **.personSelect_mc" + k + "\ntick 30");
        game::GameRoot& root = g.root();
        auto view = root.save_mc()->need<Clip>("person_mc" + k);
        ASSERT_EQ(view->className(), row.className);
        auto& slots = root.personArray[row.room - 1];
        slots.at(1) = slots.at(3) = 1;
        root.displayPerson(slots, *view, row.room);
        // The first decoration of the first page that offers one.
        auto holder = root.need<Clip>("wp_mc" + k);
        std::shared_ptr<Clip> made;
        for (int t = 1; !made && t <= root.need<Clip>("wp" + k)->numChildren(); ++t) {
            g.run("click root.wp" + k + ".ctrl_mc" + std::to_string(t) + "\ntick 45");
            for (const auto& child : holder->children()) {
                auto group = std::dynamic_pointer_cast<Clip>(child);
                const DecorationGroup* deco = group ? decorationRow(group->className()) : nullptr;
                if (!deco) continue;
                const auto at = reachable(*root.stage(), *group->need(numbered("p", deco->first)));
                ASSERT_TRUE(at);
                g.run("down " + pointText(*at) + "\nup " + pointText(*at) + "\ntick");
                made = std::dynamic_pointer_cast<Clip>(view->need<Clip>("p9")->children().back());
                break;
            }
        }
        ASSERT_TRUE(made);
        g.run("click root.wp_mc" + k + ".close_mc\ntick 45");
        auto toolbar = view->need<Clip>("p10");
        for (int slot : {1, 3}) {
            SCOPED_TRACE("slot view p" + std::to_string(slot));
            const auto onDecoration = reachable(*root.stage(), *made);
            ASSERT_TRUE(onDecoration);
            g.run("down " + pointText(*onDecoration) + "\nup " + pointText(*onDecoration));
            ASSERT_EQ(toolbar->numChildren(), 1);
            const auto at = reachable(*root.stage(), *view->need(numbered("p", slot)));
            ASSERT_TRUE(at) << "the click-catcher lies over the slot view";
            g.run("down " + pointText(*at) + "\nmove " + pointText(*onDecoration) + "\nup " +
                  pointText(*onDecoration));
            EXPECT_EQ(toolbar->numChildren(), 0);
        }
    }
}

}  // namespace
