/*
 * Keeps the transform, look and change tracking of a display node and carries events up the tree.
 * Setters of drawn state act only on a real change, then call invalidate(). Matrices and bubbling
 * climb through parent_ alone; stage() and invalidate() also cross host_, the link setLook() keeps
 * from an `over` node to the one it is drawn over.
 */
#include "runtime/display/DisplayObject.h"

#include <cmath>

#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {
std::uint64_t g_revision = 1;
}

DisplayObject::DisplayObject(NodeKind kind) : kind_(kind) {}
DisplayObject::~DisplayObject() {
    // An `over` node that outlives this one must not keep a pointer to it.
    if (look_ && look_->over) look_->over->host_ = nullptr;
}

void DisplayObject::setLook(const Presentation& p) {
    if (look_ ? look_->sameLook(p) : p.plain()) return;
    if (look_ && look_->over && look_->over != p.over) look_->over->host_ = nullptr;
    if (p.over) p.over->host_ = this;
    if (p.plain())
        look_.reset();
    else if (look_)
        *look_ = p;
    else
        look_ = std::make_unique<Presentation>(p);
    invalidate();
}

void DisplayObject::setRotation(double degrees) {
    // Kept in (-180, 180] like an editor shows it.
    double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign and stays within one turn, so a single correction is enough: 270 becomes
    // -90, -180 becomes 180.
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    setField(rotation_, r);
}

void DisplayObject::setVisible(bool v) {
    if (visible_ != v) visible_ = v, invalidate();
}

void DisplayObject::setFilters(FilterList f) {
    if (filters_ != f) filters_ = std::move(f), invalidate();
}

std::optional<int> DisplayObject::tag(const std::string& key) const {
    auto it = tags_.find(key);
    if (it == tags_.end()) return std::nullopt;
    return it->second;
}

Stage* DisplayObject::stage() const {
    // What is drawn over a node is on the stage with it.
    const DisplayObject* n = this;
    while (n->parent_ || n->host_) n = n->parent_ ? n->parent_ : n->host_;
    // Null when the topmost node is not a stage, as in a detached tree.
    return const_cast<Stage*>(dynamic_cast<const Stage*>(n));
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* n = this;
    while (n->parent_ && !dynamic_cast<const Stage*>(n->parent_)) n = n->parent_;
    return const_cast<DisplayObject*>(n);
}

Matrix DisplayObject::localMatrix() const {
    return Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_);
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Ancestors multiply from the left, so a point goes through this node's own matrix first.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

double DisplayObject::width() const {
    return localMatrix().apply(localBounds()).w;
}
double DisplayObject::height() const {
    return localMatrix().apply(localBounds()).h;
}

void DisplayObject::setWidth(double w) {
    const double cur = localBounds().w;
    // Divides by the unscaled width, so repeated calls do not compound: content 50 wide set to 100
    // gets scaleX 2. Empty content keeps its scale.
    if (cur > 0) setScaleX(w / cur);
}

void DisplayObject::setHeight(double h) {
    const double cur = localBounds().h;
    if (cur > 0) setScaleY(h / cur);
}

void DisplayObject::startDrag() {
    if (Stage* s = stage()) s->beginDrag(this);
}

void DisplayObject::stopDrag() {
    if (Stage* s = stage()) s->endDrag(this);
}

void DisplayObject::dispatchEvent(Event& e) {
    setTarget(e, this);
    if (!e.bubbles()) {
        invokeListeners(e, this);
        return;
    }
    // Hold the whole chain so handlers that remove nodes cannot pull it away.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    // The path is fixed before the first handler runs, so reparenting does not alter it.
    // shared_from_this() needs every node here to be owned by a shared_ptr.
    for (DisplayObject* n = this; n; n = n->parent_) chain.push_back(n->shared_from_this());
    for (auto& node : chain) {
        node->invokeListeners(e, node.get());
        if (e.isPropagationStopped()) break;
    }
}

void DisplayObject::invalidate() {
    // One counter serves all nodes, so the whole chain gets the same fresh number.
    const std::uint64_t rev = ++g_revision;
    for (DisplayObject* n = this; n; n = n->parent_ ? n->parent_ : n->host_) n->revision_ = rev;
}

void DisplayObject::onStageChanged(Stage* stage) {
    dispatchEvent(stage ? events::ADDED_TO_STAGE : events::REMOVED_FROM_STAGE);
}

}  // namespace rt
