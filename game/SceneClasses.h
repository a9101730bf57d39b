#pragma once

namespace rt {
class Library;
}

namespace game {

struct Components;

// Binds the root scene and the scripted editor classes of the screens to the library.
void registerSceneClasses(rt::Library& library, const Components& components);

}  // namespace game
