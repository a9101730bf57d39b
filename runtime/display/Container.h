#pragma once
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace rt {

class Container : public DisplayObject {
  public:
    Container() : DisplayObject(NodeKind::Container) {}
    ~Container() override;
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayPtr>& children() const { return children_; }
    DisplayPtr getChildAt(int index) const;
    // First child of that name, or null.
    DisplayPtr getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    bool contains(const DisplayObject* node) const;

    DisplayPtr addChild(DisplayPtr child);
    DisplayPtr addChildAt(DisplayPtr child, int index);
    DisplayPtr removeChild(const DisplayObject* child);
    DisplayPtr removeChildAt(int index);
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildrenAt(int i, int j);

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    // Shows a hand cursor while the pointer is over this node.
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }

    Rect localBounds() const override;
    bool hitsLocal(Point p) const override;
    // Changes with what the children show, not with this node's own transform or
    // filters: what a picture of the children (a glow) depends on.
    std::uint64_t contentRevision() const;

  protected:
    void onStageChanged(Stage* stage) override;

  private:
    void childrenChanged();
    std::vector<DisplayPtr> children_;
    std::uint64_t childrenRevision_ = 0;
    bool mouseChildren_ = true;
    bool buttonMode_ = false;
};

}  // namespace rt
