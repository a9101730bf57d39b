// A tour of the live scene: each room is dressed through its own pages and photographed
// undressed, dressed and decorated.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "game/GameRoot.h"
#include "game/RoomRules.h"
#include "runtime/display/Stage.h"
#include "tests/game/GameHarness.h"

namespace {

using rt::Clip;

std::string num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// The palette items on the open page, in tree order: slot items carry m and n, decoration
// items i (and addA in rooms 7 and 8).
std::vector<std::shared_ptr<Clip>> pageItems(const Clip& holder) {
    std::vector<std::shared_ptr<Clip>> items;
    std::function<void(const rt::Container&)> walk = [&](const rt::Container& c) {
        for (const auto& k : c.children()) {
            auto clip = std::dynamic_pointer_cast<Clip>(k);
            if (!clip || !clip->visible()) continue;
            if (clip->tag("m") || clip->tag("i"))
                items.push_back(clip);
            else
                walk(*clip);
        }
    };
    walk(holder);
    return items;
}

class Room {
  public:
    explicit Room(GameHarness& g, int room) : g_(g), k_(room) {
        g_.run("click root.play_btn\ntick 20\nclick **.personSelect_mc" + std::to_string(room) +
               "\ntick 40");
    }
    int tabs() const { return game::roomRules(k_).tabs; }
    Clip& holder() { return *g_.root().need<Clip>("wp_mc" + std::to_string(k_)); }
    std::vector<int>& slots() { return g_.root().personArray[k_ - 1]; }
    void open(int t) {
        g_.run("click root.wp" + std::to_string(k_) + ".ctrl_mc" + std::to_string(t) + "\ntick 40");
    }
    void close() { g_.run("click **.close_mc\ntick 40"); }
    void press(const rt::DisplayObject& node) {
        const rt::Point p = app::ScenarioRunner::aimPoint(g_.app().stage(), node);
        g_.run("click " + num(p.x) + " " + num(p.y));
    }
    void shot(const std::string& what) {
        const auto dir = std::filesystem::path("build/shots/rooms");
        std::filesystem::create_directories(dir);
        g_.run("screenshot " +
               (dir / ("room" + std::to_string(k_) + "_" + what + ".png")).string());
    }
    void leave() {
        g_.run("click root.show_btn\ntick 30");
        shot("4_show");
        g_.run("click root.btn_mc.replay_btn\ntick 40");
    }

  private:
    GameHarness& g_;
    int k_;
};

// Undressed, every slot filled, and a dozen decorations spread with the toolbar under the
// last one; the screenshots land in build/shots/rooms.
TEST(RoomTour, EveryRoomUndressedDressedAndDecorated) {
    // Wall things high, furniture low, clear of the buttons on the right.
    const rt::Point spots[12] = {{-450, -150}, {-160, -170}, {160, -170}, {430, 60},
                                 {-480, 40},   {-230, 20},   {230, 30},   {460, 180},
                                 {-380, 190},  {-120, 200},  {140, 200},  {0, 80}};
    GameHarness g{game::defaultComponents(), "tour", GameHarness::noAds()};
    g.toTitle();
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE("room " + std::to_string(k));
        Room room(g, k);
        room.shot("1_undressed");
        std::vector<std::pair<int, std::size_t>> decorations;  // tab, item index
        for (int t = 1; t <= room.tabs(); ++t) {
            room.open(t);
            const auto items = pageItems(room.holder());
            for (std::size_t i = 0; i < items.size(); ++i) {
                auto m = items[i]->tag("m");
                if (!m) {
                    decorations.emplace_back(t, i);
                    continue;
                }
                // The second item of each slot; room 8's slot 3 shows its mirror with item 3.
                const int want = k == 8 && *m == 3 ? 3 : 2;
                if (items[i]->tag("n") == want && room.slots()[*m] == 0) room.press(*items[i]);
            }
        }
        room.close();
        for (std::size_t s = 1; s < room.slots().size(); ++s)
            EXPECT_NE(room.slots()[s], 0) << "slot " << s;
        room.shot("2_dressed");
        ASSERT_GE(decorations.size(), 12u);
        for (int d = 0; d < 12; ++d) {
            const auto [t, i] = decorations[d * decorations.size() / 12];
            room.open(t);
            room.press(*pageItems(room.holder()).at(i));
            g.run("tick 35");
            auto deco = g.root().zjArr.back();
            const rt::Point from = app::ScenarioRunner::aimPoint(g.app().stage(), *deco);
            const rt::Point to{from.x + spots[d].x, from.y + spots[d].y};
            g.run("down " + num(from.x) + " " + num(from.y) + "\nmove " + num(to.x) + " " +
                  num(to.y) + "\nup " + num(to.x) + " " + num(to.y));
        }
        room.close();
        EXPECT_EQ(g.root().zjArr.size(), 12u);
        EXPECT_EQ(g.root().toolbarLayer()->numChildren(), 1);
        room.shot("3_decorated");
        room.leave();
    }
}

}  // namespace
