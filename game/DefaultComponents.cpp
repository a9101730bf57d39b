#include "game/Components.h"
#include "game/InterstitialNetworkEvents.h"
#include "game/ShellComponents.h"
#include "localization/TranslateClass.h"
#include "runtime/app/Platform.h"
#include "runtime/library/Library.h"

namespace game {

Components defaultComponents() {
    Components c;
    c.makeCatalogue = [](rt::Platform& p) {
        return loc::TranslateClass::create(
            {p.paths, &p.library, p.device.languageCode, p.library.documentsDir()});
    };
    addShellComponents(c);
    c.startSecondNetwork = startInterstitialNetwork;
    c.showScreenAds = showInterstitialNetworkAd;
    return c;
}

}  // namespace game
