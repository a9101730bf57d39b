#pragma once
#include <cstdint>
#include <memory>

namespace rt {

class DisplayObject;
class Stage;

// Answers every touch of a node that takes presses: a darker tone while the pointer is down
// on it and a short squash that springs back on release; a lighter tint under a hovering
// pointer where the node has no hover look of its own. Only the node's Presentation
// changes, never what code reads of it.
class PressFeedback {
  public:
    static constexpr std::uint32_t kPressTint = 0x265B4636;  // 15 % toward the outline tone
    static constexpr std::uint32_t kHoverTint = 0x2EFFFFFF;  // lighter, never the glow
    static constexpr double kSquash = 0.92, kDownMs = 80, kBackMs = 150;

    explicit PressFeedback(Stage& stage) : stage_(stage) {}

    // Without motion the tone changes alone.
    void setReduceMotion(bool on) { reduceMotion_ = on; }
    bool reduceMotion() const { return reduceMotion_; }

    // The node that shows a press of hit (which may be a child of it), or null.
    DisplayObject* pressable(DisplayObject* hit) const;

    void down(DisplayObject* hit, double nowMs);
    // The pointer is over hit now (null: over nothing that takes input).
    void over(DisplayObject* hit, bool buttonDown);
    void up(double nowMs);
    void tick(double nowMs);
    // A subtree leaves the stage: what it showed goes.
    void leaving(DisplayObject* node);

  private:
    void show(DisplayObject& n, double squash, std::uint32_t tint);
    void clearPressed();
    void clearHover();
    enum class Phase { Down, Back };
    void enter(Phase phase, double nowMs);

    Stage& stage_;
    bool reduceMotion_ = false;
    std::weak_ptr<DisplayObject> pressed_, hovered_;
    // Down: squashing toward kSquash; Back: springing back to rest.
    Phase phase_ = Phase::Down;
    double phaseAt_ = 0, upAt_ = 0, from_ = 1, squash_ = 1;
    bool released_ = false;
};

}  // namespace rt
