#include <algorithm>

#include "game/GameRoot.h"
#include "game/ItemToolbar.h"
#include "game/RoomRules.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/util/Guard.h"

namespace game {
namespace {
// The toolbar follows its decoration across, but no further out than x -300 or 300, so that
// its whole row of buttons stays on the picture on both sides.
constexpr double kToolbarLeft = -300, kToolbarRight = 300, kToolbarTop = -50;

void removeAll(rt::Clip& layer) {
    while (layer.numChildren() > 0) layer.removeChildAt(layer.numChildren() - 1);
}
}  // namespace

std::shared_ptr<rt::Clip> GameRoot::roomView() const {
    return need<rt::Clip>("save_mc")->need<rt::Clip>("person_mc" +
                                                     std::to_string(personSelectFlag));
}

std::shared_ptr<rt::Clip> GameRoot::decorationLayer() const {
    return roomView()->need<rt::Clip>("p9");
}

// Kept apart from the decorations, so the toolbar can be cleared without touching them.
std::shared_ptr<rt::Clip> GameRoot::toolbarLayer() const {
    return roomView()->need<rt::Clip>("p10");
}

void GameRoot::drag_start(rt::Event& e) {
    resetp7();
    playClick();
    auto* item = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    if (!item) throw std::runtime_error("drag_start without a palette item");
    const RoomRules& rules = roomRules(personSelectFlag);
    const bool second = rules.prefixAddA && item->tag("addA").value_or(0) == 1;
    const std::string cls = std::string(second ? rules.prefixAddA : rules.prefix) +
                            std::to_string(item->tag("i").value());
    rt::Library& lib = platform().library;
    auto deco = lib.instantiate(cls);
    if (!deco) throw std::runtime_error("no decoration class " + cls);
    undo_.withdraw();
    deco->setName(cls);  // scripts and checks find a decoration by its class
    auto layer = decorationLayer();
    layer->addChild(deco);
    deco->init();
    aa = deco;
    zjArr.push_back(deco);
    xz = deco;
    deco->setButtonMode(true);
    deco->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &GameRoot::d_start));
    showCtrl(xz);
    // Springs from near the press into the middle of the room.
    const rt::Point at = globalToLocal({stage()->mouseX(), stage()->mouseY()});
    springTo(deco, Axis::X, at.x / 2 + 100, 0);
    springTo(deco, Axis::Y, at.y / 2 - 100, 0);
}

void GameRoot::d_start(rt::Event& e) {
    rt::ignoreFailure([&] {
        resetp7();
        auto* node = dynamic_cast<rt::Clip*>(e.currentTarget());
        if (!node) return;
        auto deco = std::static_pointer_cast<rt::Clip>(node->shared_from_this());
        undo_.withdraw();  // the press selects and may move it
        deco->startDrag();
        dragged_ = deco;
        xz = deco;
        stage()->addEventListener(rt::events::MOUSE_UP, rt::listener(this, &GameRoot::d_stop));
    });
}

void GameRoot::d_stop(rt::Event&) {
    rt::ignoreFailure([&] {
        // Taken before `endDrag`, which clears `dragged_`.
        const std::shared_ptr<rt::Clip> released = dragged_.lock();
        endDrag();
        // A decoration made by another finger meanwhile already has its toolbar.
        if (released && released == xz) showCtrl(xz);
    });
}

void GameRoot::endDrag() {
    // There may be no stage when the root is off the display; the drag itself must still be ended.
    if (rt::Stage* s = stage())
        s->removeEventListener(rt::events::MOUSE_UP, this, &GameRoot::d_stop);
    if (auto d = dragged_.lock()) d->stopDrag();
    dragged_.reset();
}

void GameRoot::showCtrl(const std::shared_ptr<rt::Clip>& d) {
    rt::ignoreFailure([&] {
        if (!d) return;
        auto layer = toolbarLayer();
        auto bar = platform().library.instantiate(ctrlClass::kClassName);
        if (!bar) return;
        layer->setVisible(true);
        layer->addChild(bar);
        bar->init();
        // A decoration at x 420 gets its toolbar at 300.
        bar->setX(std::clamp(d->x(), kToolbarLeft, kToolbarRight));
        // At y 20 the bar sits at -50; at y -200 with a height of 100 it sits at -150, half a
        // height further down.
        bar->setY(d->y() > kToolbarTop ? kToolbarTop : d->y() + d->height() / 2);
    });
}

void GameRoot::resetp7() {
    removeAll(*toolbarLayer());
}

void GameRoot::reMovep9() {
    rt::ignoreFailure([&] {
        endDrag();  // a decoration being dragged goes too
        removeAll(*decorationLayer());
        removeAll(*toolbarLayer());
        // `drag_start` files each decoration here as well as in the layer, so both are emptied
        // together.
        zjArr.clear();
    });
}

void GameRoot::clickHandler(rt::Event&) {
    resetp7();
}

}  // namespace game
