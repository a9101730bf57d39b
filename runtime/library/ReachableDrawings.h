#pragma once
#include <string>
#include <vector>

#include "runtime/render/Renderer.h"

namespace rt {

class Library;

// Every drawing a class can show, with the transforms (in its own units) that its
// placements have where they enter and at each of their keys, nearest frames of the
// class's own timeline first, and for each frame what shows whatever frame the clips it
// lies in are at before what shows on some of their frames only: what a renderer can
// rasterise before it is needed. Each names the class's child it is placed under (`holder`)
// and the class's frame it shows from (`step`).
// Only a changing scale or turn makes a drawing animated (a moving one draws from its still
// raster).
std::vector<Renderer::Ahead> reachableDrawings(Library& library, const std::string& className);

}  // namespace rt
