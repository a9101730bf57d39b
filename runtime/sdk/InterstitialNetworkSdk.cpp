/*
 * Runs a simulated interstitial network as a small state machine: start, then cache, then show,
 * then close or click, with an event dispatched at each outcome. Requests are answered by the
 * simulator after its latency, and until the start has completed, cache and show calls return
 * without a notice. Cached locations wait in sets, while at most one ad or page is on screen, held
 * in view_. Delayed callbacks carry the alive_ token, so none acts on a destroyed object.
 */
#include "runtime/sdk/InterstitialNetworkSdk.h"

#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/sdk/TestAdView.h"

namespace rt::sdk {

InterstitialNetworkSdk::InterstitialNetworkSdk(Stage& stage, Platform& platform)
    : sim_(stage, platform, AdSimulation::fromSettings(platform, "secondNetwork.simulation")) {}

// The stage may still hold the view, so letting go of view_ alone would leave the ad on screen.
InterstitialNetworkSdk::~InterstitialNetworkSdk() {
    *alive_ = false;
    if (view_) view_->remove();
}

bool InterstitialNetworkSdk::isAndroid() const {
    return sim_.supported() && !sim_.platform().device.isIOS();
}

bool InterstitialNetworkSdk::isIOS() const {
    return sim_.supported() && sim_.platform().device.isIOS();
}

void InterstitialNetworkSdk::start(const std::string& appId, const std::string& appSignature) {
    // A repeated start changes nothing: the credentials of the first call stay, and so does its
    // pending announcement.
    if (!sim_.supported() || started_) return;
    started_ = true;
    appId_ = appId;
    appSignature_ = appSignature;
    sim_.later(sim_.simulation().latencyMs, alive_, [this] {
        initialised_ = true;
        notify(net::DID_INITIALIZE, net::DEFAULT_LOCATION);
    });
}

void InterstitialNetworkSdk::notify(const char* type, const std::string& location, int code) {
    SdkEvent e(type, code);
    e.location = location;
    dispatchEvent(e);
}

void InterstitialNetworkSdk::cacheInterstitial(const std::string& location) {
    // caching_ covers the latency: a second call for the same location while the first is
    // unanswered makes no second request.
    if (!initialised_ || cached_.count(location) || caching_.count(location)) return;
    caching_.insert(location);
    sim_.logRequest("second network interstitial " + location);
    sim_.answer(alive_, [this, location](bool filled) {
        // Both sets are updated before the notices, so a listener can request the location again
        // after a failure, or show it at once after a success.
        caching_.erase(location);
        if (!filled) return notify(net::DID_FAIL_INTERSTITIAL, location, net::ERROR_NO_AD_FOUND);
        cached_.insert(location);
        notify(net::DID_CACHE_INTERSTITIAL, location);
    });
}

bool InterstitialNetworkSdk::hasInterstitial(const std::string& location) const {
    return cached_.count(location) > 0;
}

void InterstitialNetworkSdk::showInterstitial(const std::string& location) {
    if (!initialised_ || view_) return;
    // Showing uses the cached ad up: erase returns 1 when the location was cached and 0 otherwise,
    // so each cached ad is shown once.
    if (!cached_.erase(location)) {
        // Shown before anything was cached: a failed load, and a cache for next time.
        if (autoCache_ && sim_.simulation().mode != Simulation::Fail) cacheInterstitial(location);
        return notify(net::DID_FAIL_INTERSTITIAL, location, net::ERROR_NO_AD_FOUND);
    }
    present(location, false);
}

void InterstitialNetworkSdk::cacheMoreApps(const std::string& location) {
    if (!initialised_) return;
    // Repeated calls are neither merged nor skipped here, so the counter rises with each one made
    // after initialisation.
    ++moreAppsRequests_;
    sim_.logRequest("second network more apps " + location);
    sim_.answer(alive_, [this, location](bool filled) {
        if (!filled) return notify(net::DID_FAIL_MORE_APPS, location, net::ERROR_NO_AD_FOUND);
        cachedMoreApps_.insert(location);
        notify(net::DID_CACHE_MORE_APPS, location);
    });
}

void InterstitialNetworkSdk::showMoreApps(const std::string& location) {
    if (!initialised_ || view_) return;
    if (sim_.simulation().mode == Simulation::Fail)
        return notify(net::DID_FAIL_MORE_APPS, location, net::ERROR_NO_AD_FOUND);
    // The page is shown whether or not it was cached; erasing an absent location does nothing.
    cachedMoreApps_.erase(location);
    present(location, true);
}

void InterstitialNetworkSdk::present(const std::string& location, bool moreApps) {
    view_ = sim_.present(
        moreApps ? "Second network, more apps page" : "Second network, location " + location,
        alive_, [this] { closeShowing(); }, [this] { clickShowing(); });
    viewLocation_ = location;
    viewIsMoreApps_ = moreApps;
}

void InterstitialNetworkSdk::closeShowing() {
    // takeAway empties view_ before the notices go out, so a listener may show the next ad from
    // inside one. That would overwrite viewLocation_, hence the local copy.
    if (!takeAway(view_)) return;
    const std::string location = viewLocation_;
    if (viewIsMoreApps_) {
        notify(net::DID_DISMISS_MORE_APPS, location);
        notify(net::DID_CLOSE_MORE_APPS, location);
        return;
    }
    notify(net::DID_DISMISS_INTERSTITIAL, location);
    notify(net::DID_CLOSE_INTERSTITIAL, location);
    if (autoCache_) cacheInterstitial(location);
}

void InterstitialNetworkSdk::clickShowing() {
    if (!takeAway(view_)) return;
    const std::string location = viewLocation_;
    // Copied for the same reason as the location: two notices and the recaching below depend on
    // it. A click sends no "close" notice, only click and dismiss.
    const bool moreApps = viewIsMoreApps_;
    notify(moreApps ? net::DID_CLICK_MORE_APPS : net::DID_CLICK_INTERSTITIAL, location);
    // The tapped ad goes away as the store opens; the player comes back later.
    notify(moreApps ? net::DID_DISMISS_MORE_APPS : net::DID_DISMISS_INTERSTITIAL, location);
    if (!moreApps && autoCache_) cacheInterstitial(location);
    sim_.leaveApp();
}

}  // namespace rt::sdk
