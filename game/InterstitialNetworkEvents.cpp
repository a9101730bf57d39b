/*
 * Starts the interstitial network, shows its ad and turns its notices into changes of the root
 * scene's state. Start-up binds one listener for the initialised notice, and that listener binds
 * the rest. Two flags carry the state between notices: chartBoostInterstitial marks an ad as asked
 * for, and chartboostSoundOff records that a click silenced the music, so that whichever return
 * notice comes first restores it once.
 */
#include "game/InterstitialNetworkEvents.h"

#include "game/GameRoot.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/sdk/InterstitialNetworkSdk.h"
#include "runtime/util/DebugLog.h"

namespace game {
namespace net = rt::sdk::net;
namespace {

// The notice handlers' lines; the start-up and the show screen write theirs bare.
void log(const std::string& line) {
    rt::trace("[ChartBoost] " + line);
}

const std::string& locationOf(rt::Event& e) {
    // Static because the function returns a reference, which must stay valid after the call. The
    // other branch refers into the event itself, so the result must not be kept beyond the
    // handler.
    static const std::string none = net::DEFAULT_LOCATION;
    auto* se = dynamic_cast<rt::sdk::SdkEvent*>(&e);
    return se ? se->location : none;
}

// An event that is not an SdkEvent reports code 0.
int errorOf(rt::Event& e) {
    auto* se = dynamic_cast<rt::sdk::SdkEvent*>(&e);
    return se ? se->code : 0;
}

}  // namespace

void startInterstitialNetwork(GameRoot& root) {
    rt::Stage* stage = root.stage();
    if (!stage) return;
    rt::Platform& p = root.platform();
    // Coming back to frame 1 reuses the existing network object, and with it the listeners already
    // bound to it.
    if (!root.interstitialNetwork)
        root.interstitialNetwork = std::make_shared<rt::sdk::InterstitialNetworkSdk>(*stage, p);
    auto& sdk = *root.interstitialNetwork;
    // The signature is a credential: it goes to the network and nowhere else.
    if (sdk.isAndroid()) {
        sdk.start(p.settings.get("secondNetwork.android.appId"),
                  p.settings.get("secondNetwork.android.appSignature"));
        root.initChartboostListeners();
    } else if (sdk.isIOS()) {
        sdk.start(p.settings.get("secondNetwork.ios.appId", "IOS_APP_ID"),
                  p.settings.get("secondNetwork.ios.appSignature", "IOS_APP_SIGNATURE"));
        root.initChartboostListeners();
    }
}

void showInterstitialNetworkAd(GameRoot& root) {
    if (!root.adSupported()) return;
    rt::trace("showing chartboost");
    root.chartBoostInterstitial = true;
    root.adMob->setVisibility(false);
    // The initialised notice sets chartBoost, so this test holds the request back until the
    // network has reported itself ready.
    if (root.chartBoost && root.interstitialNetwork)
        root.interstitialNetwork->showInterstitial(net::DEFAULT_LOCATION);
}

void GameRoot::initChartboostListeners() {
    auto sdk = interstitialNetwork;
    if (!sdk) return;
    // The fixed key gives the listener the same identity on each entry into frame 1, so binding
    // again does not make the handler run twice.
    sdk->addEventListener(
        net::DID_INITIALIZE, rt::listener(this, "cbInit", [this](rt::Event&) {
            // The local pointer keeps the network alive to the end of the handler, even if the
            // field is reset meanwhile.
            auto network = interstitialNetwork;
            if (!network) return;
            rt::trace("Chartboost initialized");
            chartBoost = network;
            network->cacheInterstitial(net::DEFAULT_LOCATION);
            network->setAutoCacheAds(true);
            struct Route {
                const char* notice;
                void (GameRoot::*handler)(const std::string&);
            };
            // These handlers need just the location, so one loop can bind them. The two failure
            // notices also carry an error code and are bound separately below. The notice name
            // serves as the listener's key, which keeps the five apart under the same owner.
            static constexpr Route kRoutes[] = {
                {net::DID_CLOSE_MORE_APPS, &GameRoot::ChartBoostMoreAppsClosed},
                {net::DID_CLICK_MORE_APPS, &GameRoot::ChartBoostMoreAppsClick},
                {net::DID_DISMISS_MORE_APPS, &GameRoot::ChartBoostMoreAppsDismissed},
                {net::DID_CLOSE_INTERSTITIAL, &GameRoot::ChartboostClosed},
                {net::DID_CLICK_INTERSTITIAL, &GameRoot::ChartboostClicked},
            };
            for (const Route& r : kRoutes)
                network->addEventListener(
                    r.notice, rt::listener(this, r.notice, [this, h = r.handler](rt::Event& e) {
                        (this->*h)(locationOf(e));
                    }));
            network->addEventListener(net::DID_FAIL_MORE_APPS,
                                      rt::listener(this, "cbMoreFail", [this](rt::Event& e) {
                                          ChartBoostMoreAppsFailed(locationOf(e), errorOf(e));
                                      }));
            network->addEventListener(net::DID_FAIL_INTERSTITIAL,
                                      rt::listener(this, "cbFail", [this](rt::Event& e) {
                                          ChartboostFailed(locationOf(e), errorOf(e));
                                      }));
            // Nothing runs on the dismissed notice: a tapped ad keeps chartBoostInterstitial
            // set until the deactivation on the way out uses it up.
        }));
}

void GameRoot::ChartboostClosed(const std::string&) {
    log("closed interstitial");
    chartBoostInterstitial = false;
    // Restoring only after a click matters because activateSound restarts the track from its
    // beginning; an ad closed without a click leaves the music playing where it is.
    if (chartboostSoundOff) {
        activateSound(true);
        chartboostSoundOff = false;
    }
}

void GameRoot::ChartboostClicked(const std::string&) {
    log("clicked interstitial");
    activateSound(false);
    chartboostSoundOff = true;
    // A click can lead out of the app, so the return to it is a second way to get the music back.
    // If the closed notice arrives first it clears chartboostSoundOff, and the activation then
    // changes nothing.
    platform().app.addEventListener(rt::events::ACTIVATE,
                                    rt::listener(this, &GameRoot::ChartboostOnActivate));
}

void GameRoot::ChartboostOnActivate() {
    // Works once per click: it unbinds itself first, and the next click binds it again.
    platform().app.removeEventListener(rt::events::ACTIVATE, this, &GameRoot::ChartboostOnActivate);
    if (chartboostSoundOff) {
        activateSound(true);
        chartboostSoundOff = false;
    }
}

// The music needs no restoring here, since silencing it is left to the click handlers.
void GameRoot::ChartboostFailed(const std::string&, int) {
    log("failed interstitial");
    chartBoostInterstitial = false;
}

void GameRoot::ChartboostDismissed(const std::string&) {
    log("dismissed interstitial");
    chartBoostInterstitial = false;
}

// Does the same as the dismissed handler. If both notices arrive, the second finds
// chartboostSoundOff already false and does not restart the music, though it does ask for the page
// to be cached again.
void GameRoot::ChartBoostMoreAppsClosed(const std::string&) {
    log("closed more apps");
    if (chartboostSoundOff) {
        activateSound(true);
        chartboostSoundOff = false;
    }
    chartBoostInterstitial = false;
    if (interstitialNetwork) interstitialNetwork->cacheMoreApps(net::DEFAULT_LOCATION);
}

void GameRoot::ChartBoostMoreAppsDismissed(const std::string&) {
    log("dismissed more apps");
    if (chartboostSoundOff) {
        activateSound(true);
        chartboostSoundOff = false;
    }
    chartBoostInterstitial = false;
    if (interstitialNetwork) interstitialNetwork->cacheMoreApps(net::DEFAULT_LOCATION);
}

// Binds no activation listener, unlike the interstitial click, so the music comes back through the
// closed or dismissed notice.
void GameRoot::ChartBoostMoreAppsClick(const std::string&) {
    log("app listing clicked on more apps");
    activateSound(false);
    chartboostSoundOff = true;
}

// Asks for no new caching, so a failure does not set off another request from here.
void GameRoot::ChartBoostMoreAppsFailed(const std::string&, int) {
    log("failed more apps");
    chartBoostInterstitial = false;
}

}  // namespace game
