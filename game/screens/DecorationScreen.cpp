#include "game/GameRoot.h"
#include "game/RoomRules.h"
#include "runtime/app/Platform.h"
#include "runtime/events/InputEvents.h"
#include "runtime/time/TweenManager.h"
#include "runtime/util/Guard.h"

namespace game {
namespace {
constexpr const char* kClick = "btnSound";

std::string numbered(const char* stem, int n) {
    return stem + std::to_string(n);
}

rt::DisplayObject& targetOf(rt::Event& e) {
    // The current target is the node the listener was added to, which is where the tags are, even
    // if a part inside it was hit.
    auto* node = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    if (!node) throw std::runtime_error("pointer event without a display target");
    return *node;
}

int needTag(const rt::DisplayObject& node, const char* tag) {
    auto v = node.tag(tag);
    // Its callers run inside `ignoreFailure`, so a missing tag ends that one press and nothing
    // more.
    if (!v) throw std::runtime_error(std::string("no tag ") + tag + " on " + node.name());
    return *v;
}
}  // namespace

// Frame 4: decoration screen.
void GameRoot::frame4() {
    stop();
    snd = kClick;
    // Checks on every frame instead of setting up at once, because the lookups in `initA` need
    // children that may not be there yet.
    addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &GameRoot::doLaterA));
}

void GameRoot::doLaterA() {
    if (!child("detectMcA")) return;
    // Removed before the setup runs, so that `initA` is entered once per visit.
    removeEventListener(rt::events::ENTER_FRAME, this, &GameRoot::doLaterA);
    initA();
}

void GameRoot::initA() {
    addReset();
    for (int k = 1; k <= 8; ++k) {
        wpContrl(k);
        auto holder = need<rt::Clip>(numbered("wp_mc", k));
        // The last frame is the holder's closed state, the same one `closeHandler` returns it to.
        holder->gotoAndStop(holder->totalFrames());
    }
    if (personSelectFlag == 1) {
        springTo(need(numbered("wp_mc", 1)), Axis::Y, 850.55, 0);
    }
    auto rooms = need<rt::Clip>("save_mc");
    // The picture, palette holder and tab bar of a room are switched together, so exactly the
    // chosen room's three are visible.
    for (int k = 1; k <= 8; ++k) {
        const bool chosen = k == personSelectFlag;
        rooms->need(numbered("person_mc", k))->setVisible(chosen);
        need(numbered("wp_mc", k))->setVisible(chosen);
        need(numbered("wp", k))->setVisible(chosen);
    }
    // Fills the hidden rooms as well, so `personArray` must hold a list for each of the eight.
    for (int k = 1; k <= 8; ++k)
        displayPerson(personArray[k - 1], *rooms->need<rt::Clip>(numbered("person_mc", k)), k);
    need("reset_btn")
        ->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &GameRoot::resetGame));
    need("show_btn")
        ->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &GameRoot::showGame));
    need("more_btn")->addEventListener(rt::events::MOUSE_DOWN, moreGamesListener());
}

void GameRoot::showGame(rt::Event&) {
    rt::ignoreFailure([&] { need<rt::Clip>("zc_mc")->gotoAndPlay(2); });
}

void GameRoot::displayPerson(const std::vector<int>& array, rt::Clip& view, int room) {
    if (array.empty()) return;
    // Entry 0 is the slot count and the items start at entry 1. The count is capped by the list's
    // length: {5, 2, 0, 3} has room for three slots, so `p1` to `p3` are set.
    const int slots = std::min<int>(array[0], static_cast<int>(array.size()) - 1);
    for (int k = 1; k <= slots; ++k) {
        auto slot = view.need<rt::Clip>(numbered("p", k));
        // Zero means an empty slot, shown by the clip's last frame; in the list above `p1` goes to
        // frame 2, `p2` to its last and `p3` to frame 3.
        const int frame = array[k] != 0 ? array[k] : slot->totalFrames();
        slot->gotoAndStop(frame);
        // Room 7's companion of slot 2 always shows the same frame number.
        if (room == 7 && k == 2) view.need<rt::Clip>("p2kk")->gotoAndStop(frame);
    }
    // Room 8's mirror, shown by slot 3's item 3, follows slot 2.
    if (room == 8 && slots >= 3 && array[3] == 3) {
        // Runs after the loop, when `p2` already shows its new frame and `p3` is on frame 3. With
        // item 4 in slot 2 the mirror goes to frame 4.
        const int shown = view.need<rt::Clip>("p2")->currentFrame();
        view.need<rt::Clip>("p3")->need<rt::Clip>("p")->gotoAndStop(shown);
    }
}

void GameRoot::mouseDownWpFun(rt::Event& e) {
    rt::ignoreFailure([&] {
        resetp7();
        const rt::DisplayObject& item = targetOf(e);
        const int m = needTag(item, "m"), n = needTag(item, "n");
        std::vector<int>& slots = personArray.at(personSelectFlag - 1);
        if (m < 1 || m > slots[0] || m >= static_cast<int>(slots.size()))
            throw std::out_of_range("no slot " + std::to_string(m));
        undo_.withdraw();
        if (slots[m] != n) {
            slots[m] = n;
            playClick();
        } else {
            slots[m] = 0;  // the same item again empties the slot
        }
        displayPerson(slots, *roomView(), personSelectFlag);
    });
}

void GameRoot::wpContrl(int room) {
    auto bar = need<rt::Clip>(numbered("wp", room));
    // A key per room keeps the tab listeners of different rooms distinct.
    const std::string key = numbered("controlWp", room);
    for (int t = 1; t <= roomRules(room).tabs; ++t) {
        auto tab = bar->need<rt::Clip>(numbered("ctrl_mc", t));
        // The number serves twice, as the tab's place in the bar and as the holder frame of its
        // page.
        tab->setTag("n", t);
        tab->gotoAndStop(1);
        tab->setMouseChildren(false);
        tab->setMouseEnabled(true);
        tab->setButtonMode(true);
        tab->addEventListener(rt::events::MOUSE_OVER, rt::listener(this, &GameRoot::mouseOverFun));
        tab->addEventListener(rt::events::MOUSE_OUT, rt::listener(this, &GameRoot::mouseOutFun));
        tab->addEventListener(
            rt::events::MOUSE_DOWN,
            rt::listener(this, key, [this, room](rt::Event& ev) { controlWp(room, ev); }));
    }
}

void GameRoot::controlWp(int room, rt::Event& e) {
    rt::ignoreFailure([&] {
        resetp7();
        const int n = needTag(targetOf(e), "n");
        auto holder = need<rt::Clip>(numbered("wp_mc", room));
        // Checked before any sound or movement, so pressing the open tab does not restart the
        // slide.
        if (holder->currentFrame() == n) return;  // that page is open already
        playClick();
        auto bar = need<rt::Clip>(numbered("wp", room));
        for (int t = 1; t <= roomRules(room).tabs; ++t)
            bar->need<rt::Clip>(numbered("ctrl_mc", t))->gotoAndStop(1);
        holder->gotoAndStop(n);
        // Starts from the closed height even when another page was open, so each new page comes in
        // from below: in room 6 from 900 to 582.4.
        slidePalette(room, kPaletteClosedY, roomRules(room).openY);
        bar->need<rt::Clip>(numbered("ctrl_mc", n))->gotoAndStop(2);
    });
}

void GameRoot::slidePalette(int room, double fromY, double toY) {
    springTo(need(numbered("wp_mc", room)), Axis::Y, fromY, toY);
}

// Moves one coordinate with an elastic ease over one second. X and Y are separate tweens, so a
// node can spring along both at once.
void GameRoot::springTo(const std::shared_ptr<rt::DisplayObject>& node, Axis axis, double from,
                        double to) {
    // The step function does not keep the node alive, and does nothing once it is gone.
    std::weak_ptr<rt::DisplayObject> w = node;
    const bool alongX = axis == Axis::X;
    // Set at once, so the node is not seen at its old place before the first step.
    alongX ? node->setX(from) : node->setY(from);
    platform().loop.tweens().start(
        {.target = node,
         .property = alongX ? rt::TweenProperty::X : rt::TweenProperty::Y,
         .apply =
             [w, alongX](double v) {
                 if (auto n = w.lock()) alongX ? n->setX(v) : n->setY(v);
             },
         .from = from,
         .to = to,
         .durationMs = 1000,
         .delayMs = 0,
         .ease = rt::Ease::ElasticOut,
         .onComplete = {}});
}

void GameRoot::closeHandler(rt::Event&) {
    playClick();
    const int room = personSelectFlag;
    slidePalette(room, roomRules(room).openY, kPaletteClosedY);
    auto holder = need<rt::Clip>(numbered("wp_mc", room));
    // Leaving the page's frame matters: `controlWp` ignores a tab whose page is still current, so
    // the same tab could not open it again.
    holder->gotoAndStop(holder->totalFrames());
    auto bar = need<rt::Clip>(numbered("wp", room));
    for (int t = 1; t <= roomRules(room).tabs; ++t)
        bar->need<rt::Clip>(numbered("ctrl_mc", t))->gotoAndStop(1);
}

void GameRoot::resetRoom() {
    reMovep9();
    // Only the chosen room goes back to its initial items; the other rooms keep theirs.
    personArray.at(personSelectFlag - 1) = initialSlotArrays().at(personSelectFlag - 1);
    displayPerson(personArray[personSelectFlag - 1], *roomView(), personSelectFlag);
}

// Used when the screen is entered; the reset button calls `resetRoom` alone, as the picture
// already takes input by then.
void GameRoot::addReset() {
    resetRoom();
    // The show screen turned the room picture's input off.
    auto picture = need<rt::Clip>("save_mc");
    picture->setMouseEnabled(true);
    picture->setMouseChildren(true);
}

void GameRoot::resetGame(rt::Event&) {
    rt::ignoreFailure([&] {
        RoomUndo::Snapshot before = undo_.take();
        resetRoom();
        undo_.offer(std::move(before));
    });
}

void GameRoot::mouseOverFun(rt::Event& e) {
    rt::ignoreFailure([&] { targetOf(e).setFilters(filterArray); });
}

void GameRoot::mouseOutFun(rt::Event& e) {
    rt::ignoreFailure([&] { targetOf(e).setFilters(filterclear); });
}

}  // namespace game
