#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/GameRoot.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "tests/game/GameHarness.h"

namespace {

using rt::Clip;

// Joined by append: chains of + on short strings trip a false overlap warning of GCC 12.
std::string cat(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& p : parts) out.append(p);
    return out;
}

// A room picture small enough to compare whole: its look, not its detail.
constexpr int kW = 160, kH = 96;

std::vector<int> picture(const rt::DisplayObject& view) {
    const double k = static_cast<double>(kW) / 1280;
    rt::Renderer r(kW, kH);
    r.renderNode(view, rt::Matrix{k, 0, 0, k, 640 * k, 384 * k});
    std::vector<int> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW * 4; ++x) out.push_back(r.pixels()[y * r.stride() + x]);
    return out;
}

// Mean difference per colour channel, 0 .. 255.
double distance(const std::vector<int>& a, const std::vector<int>& b) {
    long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) sum += std::abs(a[i] - b[i]);
    return static_cast<double>(sum) / (a.size() / 4 * 3);
}

// Each room on the decoration screen with item 1 in every slot.
std::vector<std::vector<int>> sameChoiceInEveryRoom(GameHarness& g) {
    game::GameRoot& root = g.root();
    std::vector<std::vector<int>> pictures;
    for (int k = 1; k <= 8; ++k) {
        auto view = root.save_mc()->need<Clip>(cat({"person_mc", std::to_string(k)}));
        auto& slots = root.personArray[k - 1];
        std::fill(slots.begin() + 1, slots.end(), 1);
        root.displayPerson(slots, *view, k);
        pictures.push_back(picture(*view));
    }
    return pictures;
}

// Shared wallpapers, curtains and floors once made the rooms look alike: the playroom and
// the bedroom lay 8 apart, and those two pictures differed only in where the window stood.
// With each room's own architecture the closest pair (nursery, bedroom) is 17.8 apart.
TEST(RoomLook, RoomsWithTheSameChoiceInEverySlotDifferFromEachOther) {
    GameHarness g(game::defaultComponents(), "room-look", GameHarness::noAds());
    g.toRoomChoice();
    g.run("tick 16\nclick **.personSelect_mc1\ntick 30");
    const auto pictures = sameChoiceInEveryRoom(g);
    double closest = 1e9;
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b) {
            const double d = distance(pictures[a], pictures[b]);
            closest = std::min(closest, d);
            EXPECT_GT(d, 14) << "rooms " << a + 1 << " and " << b + 1;
        }
    RecordProperty("closest", std::to_string(closest));
}

// The lowest stage row a node paints, or -1.
int paintedBottom(const rt::DisplayObject& node, const rt::Stage& stage) {
    const int w = static_cast<int>(stage.stageWidth()), h = static_cast<int>(stage.stageHeight());
    rt::Renderer r(w, h);
    r.renderNode(node, node.concatenatedMatrix());
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            if (r.pixels()[y * r.stride() + x * 4 + 3] > 8) return y;
    return -1;
}

struct FloorItem {
    int room, tab, slot;
    const char* group;
};
// The things standing on the floor that a palette fills: rugs and the bathtub.
const FloorItem kFloorItems[] = {
    {1, 4, 4, "元件159_415"}, {2, 4, 4, "元件159_415"}, {3, 3, 4, "元件247_569"},
    {4, 4, 4, "元件247_569"}, {8, 2, 2, "元件331_705"},
};

bool apart(const rt::Rect& a, const rt::Rect& b) {
    return a.intersected(b).empty();
}

// With any page open, the buttons, the music toggle and the tab bar stay clear, and the floor
// item just chosen stays whole above the page, as does a band of the floor.
TEST(RoomLook, NoOpenPaletteCoversAButtonTheTabBarOrTheChosenFloorItem) {
    for (const FloorItem& item : kFloorItems) {
        const std::string k = std::to_string(item.room), tab = std::to_string(item.tab);
        SCOPED_TRACE(cat({"room ", k}));
        GameHarness g(game::defaultComponents(), cat({"room-cover", k}), GameHarness::noAds());
        g.toRoomChoice();
        g.run(cat({"tick 16\nclick **.personSelect_mc", k, "\ntick 30"}));
        game::GameRoot& root = g.root();
        const rt::Stage& stage = *root.stage();
        auto holder = root.need<Clip>(cat({"wp_mc", k}));
        auto bar = root.need<Clip>(cat({"wp", k}));
        auto view = root.save_mc()->need<Clip>(cat({"person_mc", k}));
        g.run(cat({"click root.wp", k, ".ctrl_mc", tab, "\ntick 45\nclick root.wp_mc", k, ".",
                   item.group, ".p1\ntick"}));
        ASSERT_EQ(root.personArray[item.room - 1].at(item.slot), 1);
        const int bottom = paintedBottom(*view->need(cat({"p", std::to_string(item.slot)})), stage);
        ASSERT_GT(bottom, 0);
        for (int t = 1; t <= bar->numChildren(); ++t) {
            SCOPED_TRACE(cat({"tab ", std::to_string(t)}));
            g.run(cat({"click root.wp", k, ".ctrl_mc", std::to_string(t), "\ntick 45"}));
            const rt::Rect page = holder->stageBounds();
            EXPECT_GE(page.y, bar->stageBounds().bottom());
            for (const char* other : {"show_btn", "reset_btn", "more_btn", "music_mc"})
                EXPECT_TRUE(apart(page, root.need(other)->stageBounds())) << other;
            EXPECT_LT(bottom, page.y) << "the chosen floor item runs under the page";
        }
        if (item.room != 8) {
            g.run(cat({"click root.wp", k, ".ctrl_mc", tab, "\ntick 45"}));
            // The floor shows between the wall's foot and the page, not a sliver.
            const double floorTop = view->need("p3")->stageBounds().y;
            EXPECT_GE(holder->stageBounds().y - floorTop, 90);
        }
    }
}

}  // namespace
