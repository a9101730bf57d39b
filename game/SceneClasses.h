#pragma once

namespace rt {
class Library;
struct Platform;
}  // namespace rt

namespace game {

struct Components;

// Binds the root scene and the scripted editor classes of the screens to the library.
void registerSceneClasses(rt::Library& library, rt::Platform& platform,
                          const Components& components);

}  // namespace game
