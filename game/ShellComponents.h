#pragma once
#include "game/Components.h"

namespace game {

// The ad manager and the rating prompt of the shell, behind the root scene's seams.
void addShellComponents(Components& c);

}  // namespace game
