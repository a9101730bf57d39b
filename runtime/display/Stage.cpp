#include "runtime/display/Stage.h"

#include "runtime/display/Clip.h"
#include "runtime/events/InputEvents.h"
#include "runtime/time/Loop.h"
#include "runtime/util/DebugLog.h"
#include "runtime/util/Guard.h"

namespace rt {
namespace {

// The kind says what a node is without the run-time type check, which costs a string
// compare per base class on every node of every frame.
Container* asContainer(DisplayObject* n) {
    return n->kind() == NodeKind::Container ? static_cast<Container*>(n) : nullptr;
}

struct Hit {
    bool hit = false;
    DisplayObject* target = nullptr;
};

// One walk down the tree: each node gets the point in its parent's coordinates and maps
// it through its own inverse local matrix, so no node climbs back to the root.
Hit hitNode(DisplayObject& node, Point inParent) {
    if (!node.visible()) return {};
    if (node.kind() != NodeKind::Container) {
        if (!node.hitsLocal(node.localMatrix().inverted().apply(inParent))) return {};
        return {true, node.mouseEnabled() ? &node : nullptr};
    }
    auto& c = static_cast<Container&>(node);
    // A container that takes no input at all lets the pointer through to what is below.
    if (!c.mouseEnabled() && !c.mouseChildren()) return {};
    const Point p = c.localMatrix().inverted().apply(inParent);
    const auto& kids = c.children();  // a hit test changes nothing: no copy per move
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = hitNode(**it, p);
        if (!h.hit) continue;
        if (h.target && c.mouseChildren()) return h;
        return {true, c.mouseEnabled() ? &c : nullptr};
    }
    return {};
}

}  // namespace

Stage::Stage(double width, double height, Loop& loop)
    : width_(width), height_(height), loop_(loop) {}
Stage::~Stage() = default;

int Stage::frameRate() const {
    return loop_.frameRate();
}

void Stage::tick(double nowMs) {
    guarded("loop", [&] { loop_.runDue(nowMs); });
    advanceTimelines();
    broadcastEnterFrame();
    feedback_.tick(nowMs);
}

void Stage::advanceTimelines() {
    std::vector<std::weak_ptr<Clip>> clips;
    std::function<void(DisplayObject*)> collect = [&](DisplayObject* n) {
        // Motion drawn over a node plays with it.
        if (const Presentation* l = n->look(); l && l->over) collect(l->over.get());
        auto* c = asContainer(n);
        if (!c) return;
        if (auto* clip = dynamic_cast<Clip*>(c); clip && clip->isPlaying())
            clips.push_back(std::static_pointer_cast<Clip>(clip->shared_from_this()));
        for (const auto& k : c->children()) collect(k.get());
    };
    collect(this);
    for (auto& w : clips) {
        auto c = w.lock();
        if (c && c->stage() == this) guarded("frame", [&] { c->advance(); });
    }
}

void Stage::broadcastEnterFrame() {
    std::vector<std::weak_ptr<DisplayObject>> nodes;
    std::function<void(DisplayObject*)> collect = [&](DisplayObject* n) {
        if (n->hasEventListener(events::ENTER_FRAME)) nodes.push_back(n->shared_from_this());
        if (auto* c = asContainer(n))
            for (const auto& k : c->children()) collect(k.get());
    };
    collect(this);
    for (auto& w : nodes) {
        auto n = w.lock();
        if (n && n->stage() == this)
            guarded("tick", [&] { n->dispatchEvent(events::ENTER_FRAME); });
    }
}

DisplayObject* Stage::hitTarget(Point p) const {
    return hitNode(const_cast<Stage&>(*this), p).target;
}

bool Stage::handCursor() const {
    // Worked out where the pointer last moved, not on every frame.
    for (auto n = hover_.lock(); n; n = n->parent() ? n->parent()->shared_from_this() : nullptr)
        if (auto* c = asContainer(n.get()); c && c->buttonMode()) return true;
    return false;
}

void Stage::dispatchMouse(DisplayObject* target, const char* type) {
    if (!target) return;
    guarded(type, [&] {
        auto keep = target->shared_from_this();
        MouseEvent e(type, mouse_.x, mouse_.y);
        target->dispatchEvent(e);
    });
}

std::shared_ptr<DisplayObject> Stage::hitAndHover(Point p) {
    DisplayObject* hit = hitTarget(p);
    std::shared_ptr<DisplayObject> now = hit ? hit->shared_from_this() : nullptr;
    auto before = hover_.lock();
    if (before == now) return now;
    hover_ = now;
    if (before && before->stage() == this) dispatchMouse(before.get(), events::MOUSE_OUT);
    // The out handler may have taken the new target off the stage.
    if (now && now->stage() == this) dispatchMouse(now.get(), events::MOUSE_OVER);
    return now;
}

DisplayObject* Stage::stillOnStage(const std::shared_ptr<DisplayObject>& target) const {
    return target && target->stage() == this ? target.get() : nullptr;
}

void Stage::pointerDown(double x, double y) {
    mouse_ = {x, y};
    buttonDown_ = true;
    DisplayObject* t = stillOnStage(hitAndHover(mouse_));
    pressed_ = t ? t->shared_from_this() : nullptr;
    feedback_.down(t, loop_.clock().now());
    dispatchMouse(t, events::MOUSE_DOWN);
}

void Stage::pointerMove(double x, double y) {
    mouse_ = {x, y};
    if (auto d = dragged_.lock()) {
        Point local = d->parent() ? d->parent()->globalToLocal(mouse_) : mouse_;
        d->setPosition(local.x - dragOffset_.x, local.y - dragOffset_.y);
    }
    DisplayObject* t = stillOnStage(hitAndHover(mouse_));
    feedback_.over(t, buttonDown_);
    dispatchMouse(t, events::MOUSE_MOVE);
}

void Stage::pointerUp(double x, double y) {
    mouse_ = {x, y};
    buttonDown_ = false;
    DisplayObject* t = stillOnStage(hitAndHover(mouse_));
    feedback_.up(loop_.clock().now());
    // A release over nothing still reaches the stage, so drags and holds always end.
    dispatchMouse(t ? t : this, events::MOUSE_UP);
    auto pressed = pressed_.lock();
    pressed_.reset();
    if (t && pressed && pressed.get() == t) dispatchMouse(t, events::CLICK);
}

void Stage::beginDrag(DisplayObject* node) {
    dragged_ = node->shared_from_this();
    Point local = node->parent() ? node->parent()->globalToLocal(mouse_) : mouse_;
    dragOffset_ = {local.x - node->x(), local.y - node->y()};
}

void Stage::endDrag(DisplayObject* node) {
    if (dragged_.lock().get() == node) dragged_.reset();
}

void Stage::nodeLeaving(DisplayObject* node) {
    auto inside = [&](const std::weak_ptr<DisplayObject>& w) {
        auto p = w.lock();
        for (DisplayObject* n = p.get(); n; n = n->parent())
            if (n == node) return true;
        return false;
    };
    if (inside(hover_)) hover_.reset();
    if (inside(dragged_)) dragged_.reset();
    if (inside(pressed_)) pressed_.reset();
    feedback_.leaving(node);
}

}  // namespace rt
