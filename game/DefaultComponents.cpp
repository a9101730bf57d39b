#include "game/Components.h"
#include "localization/TranslateClass.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"

namespace game {

Components defaultComponents() {
    Components c;
    c.makeCatalogue = [](rt::Stage& stage) {
        rt::Platform& p = stage.platform();
        return loc::TranslateClass::create({p.paths, &p.library, p.device.languageCode});
    };
    return c;
}

}  // namespace game
