#pragma once
#include <memory>
#include <vector>

#include "runtime/display/Container.h"
#include "runtime/display/PressFeedback.h"

namespace rt {

class Loop;

enum class StageAlign { TopLeft, Center };

// Top of the display tree. Runs the per-frame work of the tree and routes pointer
// input through hit testing. Coordinates are scene units (the stage size).
class Stage : public Container {
  public:
    // The loop's posted work, timers and tweens run at the start of every tick.
    Stage(double width, double height, Loop& loop);
    ~Stage() override;

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    int frameRate() const;
    Loop& loop() const { return loop_; }

    StageAlign align() const { return align_; }
    void setAlign(StageAlign a) { align_ = a; }

    // One frame at the loop time given: posted work, timers, tweens, playheads, ticks.
    void tick(double nowMs);

    double mouseX() const { return mouse_.x; }
    double mouseY() const { return mouse_.y; }
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    // The node that would receive pointer input at a stage point, or null.
    DisplayObject* hitTarget(Point p) const;
    bool handCursor() const;

    void beginDrag(DisplayObject* node);
    void endDrag(DisplayObject* node);
    // A subtree leaves the stage: forget pointer state that points into it.
    void nodeLeaving(DisplayObject* node);
    // How presses and hovers show (presentation only).
    PressFeedback& feedback() { return feedback_; }

  private:
    // The one hit test of a pointer event; sends out and over when the target changed.
    std::shared_ptr<DisplayObject> hitAndHover(Point p);
    // Null when a handler took the target off the stage meanwhile.
    DisplayObject* stillOnStage(const std::shared_ptr<DisplayObject>& target) const;
    void dispatchMouse(DisplayObject* target, const char* type);
    void advanceTimelines();
    void broadcastEnterFrame();

    double width_, height_;
    Loop& loop_;
    StageAlign align_ = StageAlign::TopLeft;
    Point mouse_;
    std::weak_ptr<DisplayObject> hover_, pressed_, dragged_;
    Point dragOffset_;
    PressFeedback feedback_{*this};
    bool buttonDown_ = false;
};

}  // namespace rt
