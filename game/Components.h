#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/HttpClient.h"

namespace rt {
class Stage;
class TextField;
class Clip;
struct Platform;
}  // namespace rt

namespace loc {
class TranslateClass;
}

namespace shell {
struct BannerBox;
}

namespace game {

class GameRoot;

// What the root scene needs of the ad manager; it announces its outcomes by name.
class AdManager : public rt::EventDispatcher {
  public:
    static constexpr const char* SCREEN_DISMISSED = "SCREEN_DISMISSED";
    static constexpr const char* FAILED_LOAD = "FAILED_LOAD";
    virtual bool isSupported() const = 0;
    virtual void destroyAd() = 0;
    virtual void setVisibility(bool visible) = 0;
    virtual void showInterstitialAd(bool withLoadingScreen) = 0;
    // Whether ads may load and show now (false while the app is away or exiting).
    virtual bool adsAllowed() const = 0;
    // The manager's state, as scenario dumps show it.
    virtual nlohmann::json state() const = 0;
};

class RatingPromptApi {
  public:
    virtual ~RatingPromptApi() = default;
    virtual void enableInlineStoreView() = 0;
    virtual bool areRatingConditionsMet() = 0;
    virtual bool didRateCurrentVersion() = 0;
    virtual void showRatingDialog() = 0;
    virtual void incrementEventCounter() = 0;
    // The rating service's counters, as scenario dumps show them.
    virtual nlohmann::json counters() const = 0;
};

class LeaveDialog {
  public:
    virtual ~LeaveDialog() = default;
    virtual bool resumeOn() const = 0;
    // resumeOn, visible and the form on show, as scenario dumps show them.
    virtual nlohmann::json state() const = 0;
};

struct AdUnitIds {
    std::string androidBanner{}, androidInterstitial{}, iosBanner{}, iosInterstitial{};
};

// How the ad manager is made; written with designated initialisers. The root scene passes
// the ad units and the stage's size and leaves the rest as they are.
struct AdManagerConfig {
    AdUnitIds units{};
    double width = 700, height = 500;  // the manager reads the stage's size itself
    bool flag = false;                 // not used
    bool testAds = false;
    bool preloadInterstitials = true;
    std::string appId{};  // for the SDK's platform set-up
    std::string androidRewarded{}, iosRewarded{};
};

// The long-lived components that the root scene creates on its first frame. Each is
// filled in by the subsystem that builds it; an empty entry means the game runs
// without that component.
struct Components {
    std::function<std::shared_ptr<loc::TranslateClass>(rt::Platform&)> makeCatalogue;
    std::function<std::shared_ptr<AdManager>(rt::Stage&, rt::Platform&, const AdManagerConfig&)>
        makeAdManager;
    // Initialises the cross-promotion client with the game key.
    std::function<void(GameRoot&, rt::Platform&, const std::string& gameKey)> initPromotion;
    // Subscribes the root scene to the client's three events.
    std::function<void(GameRoot&)> subscribePromotionEvents;
    std::function<void(GameRoot&, rt::Clip& parent)> showMoreGames;
    // No store identifier (nullopt) on Android; the empty one on iOS.
    std::function<std::shared_ptr<RatingPromptApi>(GameRoot&,
                                                   const std::optional<std::string>& storeId)>
        makeRatingPrompt;
    std::function<void(GameRoot&)> startSecondNetwork;
    // Show-screen ads: banner hidden and the second network's interstitial.
    std::function<void(GameRoot&)> showScreenAds;
    std::function<std::shared_ptr<LeaveDialog>(rt::Stage&, GameRoot&)> makeLeaveUi;
    // The cross-promotion client's horizontal banner inside the leave dialog.
    std::function<void(rt::Clip& parent, const shell::BannerBox& box)> showDialogBanner;
    // Takes the privacy panel off the stage, making it (cache read, download) on first use.
    std::function<void(GameRoot&)> hidePrivacyPanel;
    // How the panel fetches its page; empty, over HTTP.
    std::function<void(const std::string& url, rt::HttpClient::Callback)> fetchPrivacyPage;
    // The panel's state for scenario dumps; null before it exists.
    std::function<nlohmann::json()> privacyState;
};

// The components that exist in this build.
Components defaultComponents();

}  // namespace game
