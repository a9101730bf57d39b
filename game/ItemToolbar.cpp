/*
 * Turns presses on the toolbar's buttons into edits of the decoration selected in the root scene.
 * Each press goes through `select`, which looks up the decoration, its layer and its index afresh,
 * and does nothing when that fails. Removing and re-layering change both the layer's children and
 * the root's `zjArr`; the two must keep the same order, because one index serves both. Zooming
 * spans many ticks: the press starts a frame listener, which the scale bound or the pointer's
 * release ends.
 */
#include "game/ItemToolbar.h"

#include <algorithm>

#include "game/GameRoot.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"

namespace game {
namespace {

constexpr double kRotateStep = 5;
// Each tick multiplies the current scale, so the steps compound: from 1, 35 growing ticks give
// about 1.9999, still under 2, and the 36th gives about 2.04 before the next test stops it.
constexpr double kGrow = 1.02, kShrink = 0.98;
constexpr double kMaxScale = 2, kMinScale = 0.5;
constexpr const char* kZoomRelease = "zoomRelease";

struct Button {
    const char* child;
    void (ctrlClass::*handler)(rt::Event&);
};
constexpr Button kButtons[] = {
    {"zuo_mc", &ctrlClass::zuoFun},       {"you_mc", &ctrlClass::youFun},
    {"zoomIn", &ctrlClass::jias},         {"zoomOut", &ctrlClass::jians},
    {"flipClip", &ctrlClass::fans},       {"removeClip", &ctrlClass::shans},
    {"moveClipToTop", &ctrlClass::t1s},   {"moveClipToBottom", &ctrlClass::t2s},
    {"moveClipToFront", &ctrlClass::t3s}, {"moveClipToBack", &ctrlClass::t4s},
};

}  // namespace

void ctrlClass::registerClass(rt::Library& library) {
    library.registerClass(kClassName, [] { return std::make_shared<ctrlClass>(); });
}

ctrlClass::ctrlClass() {
    addFrameScript(1, [this] { bindButtons(); });
}

void ctrlClass::bindButtons() {
    for (const Button& b : kButtons) {
        // Each name in the table must exist as a child by frame 1, since the result is
        // dereferenced directly.
        auto button = need(b.child);
        if (auto* c = dynamic_cast<rt::Container*>(button.get())) {
            c->setButtonMode(true);
            // Makes the button itself the target of a press, not the artwork nested in it.
            c->setMouseChildren(false);
        }
        button->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, b.handler));
    }
}

// On false `s` may be partly filled, so callers leave without using it. A negative index means the
// decoration is not a child of the layer.
bool ctrlClass::select(Selection& s) const {
    s.root = gameRootOf(*this);
    if (!s.root || !s.root->xz) return false;
    s.deco = s.root->xz;
    s.layer = s.root->decorationLayer();
    s.index = s.layer->getChildIndex(s.deco.get());
    return s.index >= 0;
}

void ctrlClass::zuoFun(rt::Event&) {
    Selection s;
    if (select(s)) s.deco->setRotation(s.deco->rotation() - kRotateStep);
}

void ctrlClass::youFun(rt::Event&) {
    Selection s;
    if (select(s)) s.deco->setRotation(s.deco->rotation() + kRotateStep);
}

void ctrlClass::holdZoom(void (ctrlClass::*tick)(), void (ctrlClass::*release)(rt::Event&)) {
    Selection s;
    rt::Stage* st = stage();
    if (!select(s) || !st) return;
    addEventListener(rt::events::ENTER_FRAME, rt::listener(this, tick));
    // The stage outlives this toolbar, which may be dropped while the pointer is down.
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    // Registered under `kZoomRelease` because a lambda has no method to be identified by;
    // `endZoom` removes it with the same key.
    st->addEventListener(rt::events::MOUSE_UP,
                         rt::listener(this, kZoomRelease, [self, release](rt::Event& e) {
                             // Locking also keeps the toolbar alive for the length of the call.
                             if (auto me = std::static_pointer_cast<ctrlClass>(self.lock()))
                                 (me.get()->*release)(e);
                         }));
}

void ctrlClass::endZoom() {
    // Both directions are removed, so no record is needed of which one was running.
    removeEventListener(rt::events::ENTER_FRAME, this, &ctrlClass::jiass);
    removeEventListener(rt::events::ENTER_FRAME, this, &ctrlClass::jianss);
    if (rt::Stage* st = stage())
        st->removeEventListener(rt::events::MOUSE_UP, rt::keyOf(this, kZoomRelease));
}

// The bound is tested before the step, and on scaleY only; scaleX keeps its sign.
void ctrlClass::zoomStep(double factor, bool (*withinBound)(double)) {
    Selection s;
    // Stops only the ticks; the release listener stays on the stage until the pointer goes up.
    if (!select(s) || !withinBound(s.deco->scaleY())) {
        removeEventListener(rt::events::ENTER_FRAME, this, &ctrlClass::jiass);
        removeEventListener(rt::events::ENTER_FRAME, this, &ctrlClass::jianss);
        return;
    }
    s.deco->setScaleX(s.deco->scaleX() * factor);
    s.deco->setScaleY(s.deco->scaleY() * factor);
}

void ctrlClass::jias(rt::Event&) {
    holdZoom(&ctrlClass::jiass, &ctrlClass::jia1ss);
}

void ctrlClass::jiass() {
    zoomStep(kGrow, [](double sy) { return sy < kMaxScale; });
}

void ctrlClass::jia1ss(rt::Event&) {
    endZoom();
}

void ctrlClass::jians(rt::Event&) {
    holdZoom(&ctrlClass::jianss, &ctrlClass::jian1ss);
}

void ctrlClass::jianss() {
    zoomStep(kShrink, [](double sy) { return sy > kMinScale; });
}

void ctrlClass::jian1ss(rt::Event&) {
    endZoom();
}

void ctrlClass::fans(rt::Event&) {
    Selection s;
    if (select(s)) s.deco->setScaleX(-s.deco->scaleX());
}

void ctrlClass::shans(rt::Event&) {
    Selection s;
    if (!select(s)) return;
    // Must come before the first change, so that the undo holds the decoration, the selection and
    // this toolbar still visible.
    RoomUndo::Snapshot before = s.root->undo().take();
    auto& list = s.root->zjArr;
    list.erase(std::remove(list.begin(), list.end(), s.deco), list.end());
    s.layer->removeChild(s.deco.get());
    // From here `select` fails, which turns the other buttons into no-ops until something is
    // selected again.
    s.root->xz = nullptr;
    // Stays in the toolbar layer until it is next emptied, hidden and out of reach.
    setVisible(false);
    setMouseEnabled(false);
    setMouseChildren(false);
    s.root->undo().offer(std::move(before));
}

void ctrlClass::t1s(rt::Event&) {
    Selection s;
    if (!select(s)) return;
    auto& list = s.root->zjArr;
    list.erase(std::remove(list.begin(), list.end(), s.deco), list.end());
    list.push_back(s.deco);
    // The last child is drawn on top; with four children that is index 3, matching the `push_back`
    // above.
    s.layer->setChildIndex(s.deco.get(), s.layer->numChildren() - 1);
}

void ctrlClass::t2s(rt::Event&) {
    Selection s;
    if (!select(s)) return;
    auto& list = s.root->zjArr;
    list.erase(std::remove(list.begin(), list.end(), s.deco), list.end());
    list.insert(list.begin(), s.deco);
    s.layer->setChildIndex(s.deco.get(), 0);
}

void ctrlClass::t3s(rt::Event&) {
    Selection s;
    if (!select(s)) return;
    auto& list = s.root->zjArr;
    // The neighbour above must exist: in a list of four, index 2 swaps with 3, while index 3 stops
    // here.
    if (s.index >= static_cast<int>(list.size()) - 1) return;  // topmost already
    std::swap(list[s.index], list[s.index + 1]);
    s.layer->swapChildrenAt(s.index, s.index + 1);
}

void ctrlClass::t4s(rt::Event&) {
    Selection s;
    if (!select(s) || s.index <= 0) return;
    auto& list = s.root->zjArr;
    // Keeps the swap inside `zjArr` should the layer hold more children than the list.
    if (s.index >= static_cast<int>(list.size())) return;
    std::swap(list[s.index], list[s.index - 1]);
    s.layer->swapChildrenAt(s.index, s.index - 1);
}

}  // namespace game
