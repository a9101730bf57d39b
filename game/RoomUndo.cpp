/*
 * Keeps one snapshot of the chosen room and offers a button that puts it back. A caller takes the
 * snapshot before its change and hands it to `offer` afterwards; a press, the timer, a change of
 * screen or a newer offer then ends it through `withdraw`. The presence of `snapshot_` is what
 * marks an offer as standing, and the button, timer and frame listener follow it.
 */
#include "game/RoomUndo.h"

#include "game/GameRoot.h"
#include "runtime/app/Platform.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/util/Guard.h"

namespace game {
namespace {

// The shared pointers keep removed nodes alive, so undo brings back the same objects rather than
// copies.
std::vector<RoomUndo::Placed> placedIn(const rt::Clip& layer) {
    std::vector<RoomUndo::Placed> out;
    out.reserve(static_cast<std::size_t>(layer.numChildren()));
    for (int i = 0; i < layer.numChildren(); ++i) {
        auto n = layer.getChildAt(i);
        bool mouseChildren = true;
        if (auto* c = dynamic_cast<rt::Container*>(n.get())) mouseChildren = c->mouseChildren();
        out.push_back({n, n->x(), n->y(), n->scaleX(), n->scaleY(), n->rotation(), n->visible(),
                       n->mouseEnabled(), mouseChildren});
    }
    return out;
}

void refill(rt::Clip& layer, const std::vector<RoomUndo::Placed>& nodes) {
    while (layer.numChildren() > 0) layer.removeChildAt(layer.numChildren() - 1);
    for (const RoomUndo::Placed& p : nodes) {
        // Adding in list order onto an emptied layer gives each node its old index back.
        layer.addChild(p.node);
        rt::DisplayObject& n = *p.node;
        n.setX(p.x);
        n.setY(p.y);
        n.setScaleX(p.scaleX);
        n.setScaleY(p.scaleY);
        n.setRotation(p.rotation);
        n.setVisible(p.visible);
        n.setMouseEnabled(p.mouseEnabled);
        if (auto* c = dynamic_cast<rt::Container*>(&n)) c->setMouseChildren(p.mouseChildren);
    }
}

}  // namespace

RoomUndo::RoomUndo(GameRoot& root) : root_(root) {}

RoomUndo::~RoomUndo() {
    // The timer's callback captures `this`, so it must not outlive the object.
    if (timer_) root_.platform().loop.timers().clear(timer_);
}

RoomUndo::Snapshot RoomUndo::take() const {
    Snapshot s;
    s.room = root_.personSelectFlag;
    // Rooms count from 1: room 3 reads element 2.
    s.slots = root_.personArray.at(static_cast<std::size_t>(s.room - 1));
    auto bars = root_.toolbarLayer();
    s.decorations = placedIn(*root_.decorationLayer());
    s.toolbars = placedIn(*bars);
    s.toolbarsVisible = bars->visible();
    s.layerList = root_.zjArr;
    s.selected = root_.xz;
    s.created = root_.aa;
    return s;
}

void RoomUndo::offer(Snapshot before) {
    // Clears the previous offer's timer and listener, and takes the button off the root before its
    // new place is worked out.
    withdraw();
    if (!button_) {
        button_ = root_.platform().library.instantiate(kButtonClass);
        if (!button_) return;
        button_->setName(kButtonName);
        button_->setPosition(kX, kY);
        button_->setButtonMode(true);
        button_->setMouseChildren(false);
        button_->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &RoomUndo::undo));
    }
    snapshot_ = std::move(before);
    frame_ = root_.currentFrame();
    // Under the music toggle and the transitions, so the Show curtain closes over it.
    auto music = root_.music_mc();
    // Inserting at the toggle's index pushes the toggle up: if it stood at 7, the button takes 7
    // and the toggle moves to 8.
    const int at = music ? root_.getChildIndex(music.get()) : root_.numChildren();
    root_.addChildAt(button_, at);
    if (!button_->initialised()) button_->init();
    timer_ = root_.platform().loop.timers().setTimeout(kOfferMs, [this] {
        // The timer has already fired, so its id is zeroed first and `withdraw` does not try to
        // clear it.
        timer_ = 0;
        withdraw();
    });
    root_.addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &RoomUndo::watchScreen));
}

void RoomUndo::withdraw() {
    // Makes repeated calls harmless when no offer stands. The button object is kept for the next
    // offer.
    if (!snapshot_) return;
    snapshot_.reset();
    if (timer_) root_.platform().loop.timers().clear(timer_);
    timer_ = 0;
    root_.removeEventListener(rt::events::ENTER_FRAME, this, &RoomUndo::watchScreen);
    if (button_ && button_->parent()) button_->parent()->removeChild(button_.get());
}

void RoomUndo::watchScreen() {
    if (root_.currentFrame() != frame_) withdraw();
}

void RoomUndo::undo() {
    if (!snapshot_) return;
    // Moved out first, because `withdraw` resets `snapshot_`.
    const Snapshot s = std::move(*snapshot_);
    withdraw();
    // A snapshot belongs to one room; if another is chosen by now, the offer ends with nothing
    // restored.
    if (s.room != root_.personSelectFlag) return;
    rt::ignoreFailure([&] {
        refill(*root_.decorationLayer(), s.decorations);
        auto bars = root_.toolbarLayer();
        refill(*bars, s.toolbars);
        bars->setVisible(s.toolbarsVisible);
        root_.zjArr = s.layerList;
        root_.xz = s.selected;
        root_.aa = s.created;
        auto& slots = root_.personArray.at(static_cast<std::size_t>(s.room - 1));
        slots = s.slots;
        // Redraws the room from the slots, so they have to be put back first.
        root_.displayPerson(slots, *root_.roomView(), s.room);
    });
}

}  // namespace game
