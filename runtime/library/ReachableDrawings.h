#pragma once
#include <string>
#include <vector>

#include "runtime/render/Renderer.h"

namespace rt {

class Library;

// Every drawing a class can show, with the transforms (in its own units) that its
// placements have where they enter and at each of their keys, nearest frames of the
// class's own timeline first: what a renderer can rasterise before it is needed. Each names
// the class's child it is placed under (`holder`).
std::vector<Renderer::Ahead> reachableDrawings(Library& library, const std::string& className);

}  // namespace rt
