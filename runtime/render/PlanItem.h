#pragma once
#include <functional>
#include <memory>

#include "runtime/display/Geometry.h"

namespace rt {

class Drawing;
class Stage;

// The part of the scene a planned drawing lies under, as the layer that placed it knows it:
// code may bring that part's content onto the stage, so while it shows, the drawings it
// holds stay parsed wherever the plan places them. Items under the same part share one.
struct PlanHolder {
    // Whether the part is on the stage and shows (it and everything above it visible).
    std::function<bool(const Stage&)> shows;
};

// A drawing that will be shown under m (stage units), for the renderer to make ahead.
// Animated: m changes on the way, so the raster its in-between frames draw from is wanted
// too; in between: only that. See docs/rendering.md.
struct PlanItem {
    std::shared_ptr<const Drawing> drawing;
    // Loads the drawing on the loop thread when it comes up, if `drawing` is empty, so
    // that a long list costs nothing before the first frame.
    std::function<std::shared_ptr<const Drawing>()> load;
    Matrix m;
    bool animated = false, inBetween = false;
    std::shared_ptr<const PlanHolder> holder{};
    // True while it lies under something on the stage that is hidden (a room not chosen):
    // it shows nowhere there, and the plan passes over it.
    std::function<bool(const Stage&)> hiddenOn{};
    // Where in the flow it shows (the root scene's frame): see Renderer::followFlow.
    int step = 0;
};

}  // namespace rt
