#include "game/Components.h"
#include "game/GameRoot.h"
#include "game/InterstitialNetworkEvents.h"
#include "game/ShellComponents.h"
#include "localization/TranslateClass.h"
#include "promo/OrbiVanta.h"
#include "promo/PromoHost.h"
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
    c.initPromotion = [](GameRoot& root, rt::Platform& platform, const std::string& gameKey) {
        rt::Stage* stage = root.stage();
        if (!stage) return;
        if (!promo::OrbiVanta::attached())
            promo::OrbiVanta::attach(promo::makePromoHost(*stage, platform));
        promo::OrbiVanta::init(gameKey);
    };
    c.showMoreGames = [](GameRoot&, rt::Clip& parent) {
        promo::OrbiVanta::showMoreGamesApp(parent);
    };
    return c;
}

}  // namespace game
