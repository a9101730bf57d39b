#include "game/GameRoot.h"
#include "runtime/app/Platform.h"
#include "runtime/util/DebugLog.h"

namespace game {
namespace {

void logEvent(const char* name) {
    rt::DebugLog::write(std::string(" +[EVENT]:") + name);
}

// A promotion tap sends the player to a store page: the music stops until the return,
// and the deactivation on the way out must not bring the resume form.
void leaveForStore(GameRoot& root, const char* event) {
    logEvent(event);
    root.OrbiVantaOutClick = true;
    root.activateSound(false);
    root.chartBoostInterstitial = true;
    root.platform().app.addEventListener(rt::events::ACTIVATE,
                                         rt::listener(&root, &GameRoot::orbivantaOnActivate));
}

}  // namespace

void GameRoot::orbMoreAppsClicked() {
    leaveForStore(*this, "moreAppsClicked");
}

void GameRoot::orbBannerClicked() {
    leaveForStore(*this, "bannerClicked");
}

void GameRoot::orbivantaOnActivate() {
    platform().app.removeEventListener(rt::events::ACTIVATE, this, &GameRoot::orbivantaOnActivate);
    if (!OrbiVantaOutClick) return;
    // Behind the resume form the music waits for its tap.
    if (!(leaveui && leaveui->resumeOn())) activateSound(true);
    OrbiVantaOutClick = false;
}

void GameRoot::orbMoreAppsDismissed() {
    logEvent("moreAppsDismissed");
    if (OrbiVantaOutClick) {
        activateSound(true);
        OrbiVantaOutClick = false;
    }
    if (adMob) adMob->setVisibility(true);
}

}  // namespace game
