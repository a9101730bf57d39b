#pragma once
#include <string>
#include <vector>

#include "runtime/render/PlanItem.h"

namespace rt {

class Library;

// Every drawing a class can show, with the transforms (in its own units) that its
// placements have where they enter and at each of their keys, nearest frames of the
// class's own timeline first, and for each frame what shows whatever frame the clips it
// lies in are at before what shows on some of their frames only: what a renderer can
// rasterise before it is needed. Each tells the part of the scene it is placed under (its
// holder: the class's child of that name on the stage), when it is hidden there (that child
// or a named clip below it down to the drawing hidden) and the class's frame it shows from
// (`step`).
// Only a changing scale or turn makes a drawing animated (a moving one draws from its still
// raster).
std::vector<PlanItem> reachableDrawings(Library& library, const std::string& className);

// A holder: the child of that name of a scene on the stage.
std::shared_ptr<const PlanHolder> sceneChildHolder(const std::string& name);
// Whether something lies hidden on the stage: the scene child `holder` is hidden, or one of
// the named clips from it down (`within`, in order) is on the stage and hidden. A clip not
// found is on another of its parent's frames, where it may yet show.
std::function<bool(const Stage&)> hiddenUnder(const std::string& holder,
                                              std::vector<std::string> within);

}  // namespace rt
