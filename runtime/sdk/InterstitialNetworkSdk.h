#pragma once
#include <memory>
#include <set>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/sdk/AdSimulation.h"
#include "runtime/sdk/SdkEvent.h"

namespace rt::sdk {

class TestAdView;

// Notices of the interstitial network; each carries its location.
namespace net {
inline constexpr const char* DID_INITIALIZE = "didInitialize";
inline constexpr const char* DID_CACHE_INTERSTITIAL = "didCacheInterstitial";
inline constexpr const char* DID_FAIL_INTERSTITIAL = "didFailToLoadInterstitial";
inline constexpr const char* DID_DISMISS_INTERSTITIAL = "didDismissInterstitial";
inline constexpr const char* DID_CLOSE_INTERSTITIAL = "didCloseInterstitial";
inline constexpr const char* DID_CLICK_INTERSTITIAL = "didClickInterstitial";
inline constexpr const char* DID_CACHE_MORE_APPS = "didCacheMoreApps";
inline constexpr const char* DID_FAIL_MORE_APPS = "didFailToLoadMoreApps";
inline constexpr const char* DID_DISMISS_MORE_APPS = "didDismissMoreApps";
inline constexpr const char* DID_CLOSE_MORE_APPS = "didCloseMoreApps";
inline constexpr const char* DID_CLICK_MORE_APPS = "didClickMoreApps";
inline constexpr const char* DEFAULT_LOCATION = "Default";
inline constexpr int ERROR_NO_AD_FOUND = 6;
}  // namespace net

// The simulated interstitial network of the desktop build (setting
// secondNetwork.simulation; latency and auto-close as the ad SDK's). Counts as Android
// unless the device is iOS; "unsupported" makes it neither.
class InterstitialNetworkSdk : public EventDispatcher {
  public:
    InterstitialNetworkSdk(Stage& stage, Platform& platform);
    ~InterstitialNetworkSdk() override;

    bool isAndroid() const;
    bool isIOS() const;
    // Initialises with the app's credentials; initialised is announced after the latency.
    void start(const std::string& appId, const std::string& appSignature);
    bool initialised() const { return initialised_; }
    const std::string& appId() const { return appId_; }

    void cacheInterstitial(const std::string& location);
    bool hasInterstitial(const std::string& location) const;
    void setAutoCacheAds(bool on) { autoCache_ = on; }
    void showInterstitial(const std::string& location);
    void cacheMoreApps(const std::string& location);
    void showMoreApps(const std::string& location);
    int moreAppsCacheRequests() const { return moreAppsRequests_; }

    // What a player does with a showing ad or page.
    void closeShowing();
    void clickShowing();
    bool showing() const { return view_ != nullptr; }

  private:
    void notify(const char* type, const std::string& location, int code = 0);
    void present(const std::string& location, bool moreApps);

    AdSimulator sim_;
    bool started_ = false, initialised_ = false, autoCache_ = false;
    std::string appId_, appSignature_;
    std::set<std::string> cached_, cachedMoreApps_, caching_;
    int moreAppsRequests_ = 0;
    std::shared_ptr<TestAdView> view_;
    std::string viewLocation_;
    bool viewIsMoreApps_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt::sdk
