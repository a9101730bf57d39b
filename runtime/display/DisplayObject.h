#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/Geometry.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/display/Presentation.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {

class Container;
class Stage;

// What a node is, for the code that switches on it (renderer, hit testing).
enum class NodeKind : std::uint8_t { Empty, Graphic, Text, Container, Bitmap };

// A node of the display tree. Parents own their children; the parent pointer is
// cleared when a child is removed, so it never dangles.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
  public:
    explicit DisplayObject(NodeKind kind = NodeKind::Empty);
    ~DisplayObject() override;

    NodeKind kind() const { return kind_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v) { setField(x_, v); }
    void setY(double v) { setField(y_, v); }
    void setPosition(double px, double py) { setX(px), setY(py); }
    void setScaleX(double v) { setField(scaleX_, v); }
    void setScaleY(double v) { setField(scaleY_, v); }
    void setRotation(double degrees);
    void setAlpha(double v) { setField(alpha_, v); }
    virtual void setVisible(bool v);

    // Size of the content after this node's own scaling and rotation, in parent units.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    const FilterList& filters() const { return filters_; }
    void setFilters(FilterList f);

    // Takes pointer input itself.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    // Small whole-number tags written by scripts and read by handlers.
    void setTag(const std::string& key, int value) { tags_[key] = value; }
    std::optional<int> tag(const std::string& key) const;

    Container* parent() const { return parent_; }
    Stage* stage() const;
    // The outermost clip below the stage: the root scene of whatever holds this node.
    DisplayObject* root() const;

    Matrix localMatrix() const;
    Matrix concatenatedMatrix() const;  // to stage coordinates
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }
    // Content bounds in own coordinates.
    virtual Rect localBounds() const { return {}; }
    Rect stageBounds() const { return concatenatedMatrix().apply(localBounds()); }
    // True when the point (own coordinates) is on drawn content. The stage's hit test asks
    // this of leaves only, with the point already in the leaf's coordinates; a leaf with
    // finer hit shapes than its bounds overrides it.
    virtual bool hitsLocal(Point p) const { return localBounds().contains(p); }

    // Follows the pointer keeping the grab offset, until stopDrag.
    void startDrag();
    void stopDrag();

    void dispatchEvent(Event& e) override;
    using EventDispatcher::dispatchEvent;

    // The renderer's extra look of this node, null when plain (see Presentation).
    const Presentation* look() const { return look_.get(); }
    // Changes only what the renderer draws; an `over` node is hosted by this one.
    void setLook(const Presentation& p);
    // Changes some fields of the look, keeping the others.
    template <class F>
    void editLook(F&& change) {
        Presentation p = look_ ? *look_ : Presentation{};
        change(p);
        setLook(p);
    }
    // The node this one is drawn over (a Presentation's `over`), or null.
    DisplayObject* host() const { return host_; }

    // Change tracking for the renderer: bumps this node and all ancestors.
    void invalidate();
    std::uint64_t revision() const { return revision_; }

  protected:
    friend class Container;
    virtual void onStageChanged(Stage* stage);
    void setField(double& field, double v) {
        if (field != v) field = v, invalidate();
    }

  private:
    NodeKind kind_;
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    FilterList filters_;
    std::map<std::string, int> tags_;
    Container* parent_ = nullptr;
    DisplayObject* host_ = nullptr;
    std::unique_ptr<Presentation> look_;
    std::uint64_t revision_ = 1;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

}  // namespace rt
