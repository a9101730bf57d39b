#include "runtime/sdk/InterstitialNetworkSdk.h"

#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/sdk/AdSdk.h"
#include "runtime/sdk/TestAdView.h"

namespace rt::sdk {

InterstitialNetworkSdk::InterstitialNetworkSdk(Stage& stage, Platform& platform)
    : stage_(stage), platform_(platform) {
    const AdSimulation ads = AdSimulation::fromSettings(platform);
    mode_ = parseSimulation(platform.settings.get("secondNetwork.simulation", "ok"));
    latencyMs_ = ads.latencyMs;
    autoCloseMs_ = ads.autoCloseMs;
}

InterstitialNetworkSdk::~InterstitialNetworkSdk() {
    *alive_ = false;
    if (view_) view_->remove();
}

bool InterstitialNetworkSdk::isAndroid() const {
    return mode_ != Simulation::Unsupported && !platform_.device.isIOS();
}

bool InterstitialNetworkSdk::isIOS() const {
    return mode_ != Simulation::Unsupported && platform_.device.isIOS();
}

void InterstitialNetworkSdk::start(const std::string& appId, const std::string& appSignature) {
    if (mode_ == Simulation::Unsupported || started_) return;
    started_ = true;
    appId_ = appId;
    appSignature_ = appSignature;
    std::weak_ptr<bool> token = alive_;
    platform_.loop.timers().setTimeout(latencyMs_, [this, token] {
        if (token.expired()) return;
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
    if (!initialised_ || cached_.count(location) || caching_.count(location)) return;
    caching_.insert(location);
    std::weak_ptr<bool> token = alive_;
    platform_.loop.timers().setTimeout(latencyMs_, [this, token, location] {
        if (token.expired()) return;
        caching_.erase(location);
        if (mode_ == Simulation::Fail)
            return notify(net::DID_FAIL_INTERSTITIAL, location, net::ERROR_NO_AD_FOUND);
        cached_.insert(location);
        notify(net::DID_CACHE_INTERSTITIAL, location);
    });
}

bool InterstitialNetworkSdk::hasInterstitial(const std::string& location) const {
    return cached_.count(location) > 0;
}

void InterstitialNetworkSdk::showInterstitial(const std::string& location) {
    if (!initialised_ || view_) return;
    if (!cached_.erase(location)) {
        // Shown before anything was cached: a failed load, and a cache for next time.
        if (autoCache_ && mode_ != Simulation::Fail) cacheInterstitial(location);
        return notify(net::DID_FAIL_INTERSTITIAL, location, net::ERROR_NO_AD_FOUND);
    }
    present(location, false);
}

void InterstitialNetworkSdk::cacheMoreApps(const std::string& location) {
    if (!initialised_) return;
    ++moreAppsRequests_;
    std::weak_ptr<bool> token = alive_;
    platform_.loop.timers().setTimeout(latencyMs_, [this, token, location] {
        if (token.expired()) return;
        if (mode_ == Simulation::Fail)
            return notify(net::DID_FAIL_MORE_APPS, location, net::ERROR_NO_AD_FOUND);
        cachedMoreApps_.insert(location);
        notify(net::DID_CACHE_MORE_APPS, location);
    });
}

void InterstitialNetworkSdk::showMoreApps(const std::string& location) {
    if (!initialised_ || view_) return;
    if (mode_ == Simulation::Fail)
        return notify(net::DID_FAIL_MORE_APPS, location, net::ERROR_NO_AD_FOUND);
    cachedMoreApps_.erase(location);
    present(location, true);
}

void InterstitialNetworkSdk::present(const std::string& location, bool moreApps) {
    view_ = std::make_shared<TestAdView>(
        stage_.stageWidth(), stage_.stageHeight(),
        moreApps ? "Second network, more apps page" : "Second network, location " + location);
    viewLocation_ = location;
    viewIsMoreApps_ = moreApps;
    view_->onClose = [this] { closeShowing(); };
    view_->onClick = [this] { clickShowing(); };
    view_->showOn(stage_);
    if (autoCloseMs_ > 0) {
        std::weak_ptr<TestAdView> shown = view_;
        platform_.loop.timers().setTimeout(autoCloseMs_, [this, shown] {
            if (auto v = shown.lock(); v && v == view_) closeShowing();
        });
    }
}

void InterstitialNetworkSdk::closeShowing() {
    if (!view_) return;
    auto view = std::move(view_);
    view->remove();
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
    if (!view_) return;
    auto view = std::move(view_);
    view->remove();
    const std::string location = viewLocation_;
    const bool moreApps = viewIsMoreApps_;
    notify(moreApps ? net::DID_CLICK_MORE_APPS : net::DID_CLICK_INTERSTITIAL, location);
    // The tapped ad goes away as the store opens; the player comes back later.
    notify(moreApps ? net::DID_DISMISS_MORE_APPS : net::DID_DISMISS_INTERSTITIAL, location);
    if (!moreApps && autoCache_) cacheInterstitial(location);
    AppEvents& app = platform_.app;
    app.deactivated();
    platform_.loop.timers().setTimeout(2000, [&app] { app.activated(); });
}

}  // namespace rt::sdk
