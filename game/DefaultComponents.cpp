#include "game/Components.h"
#include "localization/TranslateClass.h"
#include "runtime/app/Platform.h"

namespace game {

Components defaultComponents() {
    Components c;
    c.makeCatalogue = [](rt::Platform& p) {
        return loc::TranslateClass::create({p.paths, &p.library, p.device.languageCode});
    };
    return c;
}

}  // namespace game
