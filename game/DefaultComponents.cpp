/*
 * Builds the table of functions through which the root scene makes its catalogue and reaches the
 * ad network and the cross-promotion client. Nothing is created here: each lambda runs when the
 * scene calls its entry. The promotion client is static state shared by its entries, so
 * initPromotion has to run before showDialogBanner draws anything.
 */
#include "game/Components.h"
#include "game/GameRoot.h"
#include "game/InterstitialNetworkEvents.h"
#include "game/ShellComponents.h"
#include "localization/TranslateClass.h"
#include "promo/OrbiVanta.h"
#include "promo/PromoHost.h"
#include "runtime/app/Platform.h"
#include "runtime/library/Library.h"
#include "shell/LeaveUi.h"

namespace game {

Components defaultComponents() {
    Components c;
    c.makeCatalogue = [](rt::Platform& p) {
        return loc::TranslateClass::create(
            {p.paths, &p.library, p.device.languageCode, p.library.documentsDir()});
    };
    // The assignments below run after this call, so they win over anything it puts into the same
    // entries.
    addShellComponents(c);
    c.startSecondNetwork = startInterstitialNetwork;
    c.showScreenAds = showInterstitialNetworkAd;
    c.initPromotion = [](GameRoot& root, rt::Platform& platform, const std::string& gameKey) {
        rt::Stage* stage = root.stage();
        // The host is built from the stage, so a root that is not on one leaves the client
        // untouched.
        if (!stage) return;
        // A repeated call keeps the host already attached and only passes the game key to init
        // again.
        if (!promo::OrbiVanta::attached())
            promo::OrbiVanta::attach(promo::makePromoHost(*stage, platform));
        promo::OrbiVanta::init(gameKey);
    };
    c.subscribePromotionEvents = [](GameRoot& root) {
        // Before same-named listeners at the default priority; a second call changes nothing.
        rt::EventDispatcher& d = promo::OrbiVanta::DISPACHER;
        d.addEventListener(promo::OrbiVanta::MOREAPPS_CLICKED,
                           rt::listener(&root, &GameRoot::orbMoreAppsClicked), 10);
        d.addEventListener(promo::OrbiVanta::MOREAPPS_DISMISSED,
                           rt::listener(&root, &GameRoot::orbMoreAppsDismissed), 10);
        d.addEventListener(promo::OrbiVanta::BANNER_CLICKED,
                           rt::listener(&root, &GameRoot::orbBannerClicked), 10);
    };
    c.showDialogBanner = [](rt::Clip& parent, const shell::BannerBox& b) {
        // Before init the leave dialog simply goes without its banner.
        if (!promo::OrbiVanta::inited) return;
        promo::OrbiVanta::show("horizontal", b.x, b.y, b.width, b.height, parent, b.containerX,
                               b.containerY, b.containerWidth, b.containerHeight, b.thumbSize);
    };
    c.showMoreGames = [](GameRoot&, rt::Clip& parent) {
        promo::OrbiVanta::showMoreGamesApp(parent);
    };
    return c;
}

}  // namespace game
