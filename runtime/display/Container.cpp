/*
 * Keeps an ordered child list and each child's parent pointer in step. Additions and removals
 * funnel into addChildAt and removeChildAt, and edits to the list end in childrenChanged, which
 * stamps a new revision up to the root. Stage membership is not stored but found by climbing
 * parents, so the order of link changes and notices matters.
 */
#include "runtime/display/Container.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/display/Stage.h"

namespace rt {

Container::~Container() {
    // Children kept alive elsewhere are orphaned, never left pointing at a dead parent.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayPtr Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index];
}

DisplayPtr Container::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

bool Container::contains(const DisplayObject* node) const {
    // The climb starts at the node itself, so a container contains itself; null gives false.
    for (const DisplayObject* n = node; n; n = n->parent()) {
        if (n == this) return true;
    }
    return false;
}

DisplayPtr Container::addChild(DisplayPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayPtr Container::addChildAt(DisplayPtr child, int index) {
    if (!child) throw std::invalid_argument("addChild: null child");
    // A cycle would make every climb along the parent pointers endless.
    if (child.get() == this || (dynamic_cast<Container*>(child.get()) &&
                                static_cast<Container*>(child.get())->contains(this)))
        throw std::invalid_argument("addChild: a node cannot contain itself");
    // Re-adding a present child only moves it and sends no stage notice. The cap allows for the
    // list being one shorter during the move: with three children, addChild passes 3, which
    // becomes 2, the last place.
    if (child->parent_ == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    // Taken from its old parent first, so a move between two parents on the stage sends
    // both notices.
    if (child->parent_) child->parent_->removeChild(child.get());
    Stage* before = child->stage();
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    childrenChanged();
    Stage* after = stage();
    // Sent last, so handlers already find the child in the list with its parent set.
    if (after && !before) child->onStageChanged(after);
    return child;
}

DisplayPtr Container::removeChild(const DisplayObject* child) {
    const int i = getChildIndex(child);
    if (i < 0) throw std::invalid_argument("removeChild: not a child");
    return removeChildAt(i);
}

DisplayPtr Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: bad index");
    DisplayPtr child = children_[index];
    const bool wasOnStage = child->stage() != nullptr;
    // Must run before the parent pointer is cleared, since the stage is reached through it. The
    // stage then drops any hover, drag or press held inside this subtree.
    if (Stage* s = child->stage()) s->nodeLeaving(child.get());
    children_.erase(children_.begin() + index);
    child->parent_ = nullptr;
    childrenChanged();
    if (wasOnStage) child->onStageChanged(nullptr);
    return child;
}

void Container::setChildIndex(const DisplayObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0) throw std::invalid_argument("setChildIndex: not a child");
    if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: bad index");
    // The index counts in the list without the child: moving A to 1 in A, B, C gives B, A, C.
    DisplayPtr keep = children_[from];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, keep);
    childrenChanged();
}

void Container::swapChildrenAt(int i, int j) {
    if (i < 0 || j < 0 || i >= numChildren() || j >= numChildren())
        throw std::out_of_range("swapChildrenAt: bad index");
    std::swap(children_[i], children_[j]);
    childrenChanged();
}

void Container::childrenChanged() {
    invalidate();
    // Remembers the revision of the last list change, so a later move of this container raises
    // revision() but not this value.
    childrenRevision_ = revision();
}

std::uint64_t Container::contentRevision() const {
    // Direct children suffice, because a change deeper down also stamps them. Removing the child
    // with the highest revision cannot lower the result, as the removal itself took a newer
    // number.
    std::uint64_t r = childrenRevision_;
    for (const auto& c : children_) r = std::max(r, c->revision());
    return r;
}

Rect Container::localBounds() const {
    Rect r;
    // Invisible children count here, though hitsLocal skips them.
    for (const auto& c : children_) r = r.united(c->localMatrix().apply(c->localBounds()));
    return r;
}

bool Container::hitsLocal(Point p) const {
    for (const auto& c : children_) {
        if (!c->visible()) continue;
        if (c->hitsLocal(c->localMatrix().inverted().apply(p))) return true;
    }
    return false;
}

void Container::onStageChanged(Stage* stage) {
    DisplayObject::onStageChanged(stage);
    // Handlers may add or remove children, which would invalidate iterators over the live list.
    const auto kids = children_;
    for (const auto& c : kids) c->onStageChanged(stage);
}

}  // namespace rt
