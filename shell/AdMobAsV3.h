/*
 * Declares the manager through which a game shows a banner, an interstitial and a rewarded video
 * from an ad SDK. A host calls the public load and show methods, listens for the event names, and
 * can read or write the public state fields directly. Two kinds of wait share one timer, and a
 * private tag tells which of them it serves. The interstitial counts and the init flag are static
 * and so span instances, while the ad objects and the layout values belong to one manager.
 */
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt {
class Stage;
struct Platform;
class Clip;
class Graphic;
class DisplayObject;
class Event;
class RepeatTimer;
namespace sdk {
class AdSdk;
class SdkInterstitial;
class SdkBannerView;
class SdkRewardedVideo;
}  // namespace sdk
}  // namespace rt

namespace shell {

// The game's ad manager: one banner with its backing strips, one interstitial with the
// loading screen before it, one rewarded video; follows the app's activation state and
// announces outcomes by event name. What it draws goes straight onto the stage.
class AdMobAsV3 : public rt::EventDispatcher {
  public:
    // Names to listen for on this object. Each value spells its own constant, so a listener
    // registered with the literal text matches too.
    static constexpr const char* DESTROY_BANNER = "DESTROY_BANNER";
    static constexpr const char* FAILED_LOAD = "FAILED_LOAD";
    static constexpr const char* SCREEN_DISMISSED = "SCREEN_DISMISSED";
    static constexpr const char* LEAVE_APPLICATION = "LEAVE_APPLICATION";
    static constexpr const char* TIMER_ENDED = "TIMER_ENDED";
    static constexpr const char* SCREEN_PRESENTED = "SCREEN_PRESENTED";
    static constexpr const char* REWARDED_OPENED = "REWARDED_OPENED";
    static constexpr const char* REWARDED_STARTED = "REWARDED_STARTED";
    static constexpr const char* REWARDED_REWARDED = "REWARDED_REWARDED";
    static constexpr const char* REWARDED_CLOSED = "REWARDED_CLOSED";

    // The network's published test ad units.
    static constexpr const char* TEST_BANNER_ANDROID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* TEST_INTERSTITIAL_ANDROID =
        "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* TEST_REWARD_ANDROID = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* TEST_BANNER_IOS = "ca-app-pub-3940256099942544/2934735716";
    static constexpr const char* TEST_INTERSTITIAL_IOS = "ca-app-pub-3940256099942544/4411468910";
    static constexpr const char* TEST_REWARD_IOS = "ca-app-pub-3940256099942544/1712485313";

    static constexpr int ACTIVATE_TIME_DELAY = 7000;
    static constexpr int ACTIVATE_TIME_DELAY_REWARD = 2000;
    static constexpr int SUB_BANNER_SPACE = 16;

    // Process-wide.
    static int interstialShowedUp;
    // Writable at run time, unlike the constants above, and shared: a value set through one
    // manager holds for the others in the process.
    static int interstialShowedUpMax;
    static bool isInit();
    // The counts are the process's, as on a device; an app made after another starts afresh.
    static void resetCounts();

    // The ids are plain strings told apart by position alone. The two reward ids come last, after
    // appId, so swapped arguments still compile. With just platform and stage the ids are empty,
    // the size is 700 by 500, test mode is off and preloading is on.
    AdMobAsV3(rt::Platform& platform, rt::Stage& stage, const std::string& androidBannerId = "",
              const std::string& androidInterstitialId = "", const std::string& iosBannerId = "",
              const std::string& iosInterstitialId = "", double width = 700, double height = 500,
              bool flag = false, bool testMode = false, bool preloadInterstitial = true,
              const std::string& appId = "", const std::string& androidRewardId = "",
              const std::string& iosRewardId = "");
    // Defined out of line because the timer is a unique_ptr to a type that is merely declared
    // here; deleting it needs the full type.
    ~AdMobAsV3() override;
    AdMobAsV3(const AdMobAsV3&) = delete;
    AdMobAsV3& operator=(const AdMobAsV3&) = delete;

    bool isSupported() const;
    double getScreenInche() const;
    bool isTablet() const;

    // Banners.
    void showAdTop();
    void showAdBottom();
    void refreshAd();
    void setVisibility(bool visibility);
    void toggleAdVisibility();
    void destroyAd();
    // The delay is in milliseconds, whereas loadInterstitialAd names its longest wait in seconds.
    void timerHandlerEndDestroyBannerStart(int delayMs = 0);
    void timerHandlerEndDestroyBanner();
    // Stores the choice and nothing more: the call itself neither loads an ad nor drops one.
    void setPreloadInterstitial(bool on) { _preloadInterstitial = on; }

    // Interstitials and rewarded video.
    void loadInterstitialAd(bool autoDisplay = true, int maxDelaySecond = 0, bool preload = false);
    bool isInterstitialReady();
    void showInterstitialAd(bool withLoadingScreen = false);
    void showInterstitialAd2(bool withLoadingScreen = false);
    void showInterstitialAd3(bool withLoadingScreen = false);
    void timerHandlerEndShowInterstitial();
    void timerHandlerEndShowInterstitialStopped();
    void showRewardAd();
    // Reading the flag does not clear it, so a second call gives the same answer until the manager
    // changes it.
    bool didReceiveReward() const { return _rewardReceived; }

    // State, as the app-state rules and the show operations leave it.
    bool adIsVisible = false;
    bool showAds = true;
    bool deactivateMode = false;
    // A 32-bit int of milliseconds reaches about 24.8 days (2,147,483,647 ms).
    int timerLastActivate = 0;  // whole ms since app start
    std::shared_ptr<rt::Clip> loadingMc;
    std::shared_ptr<rt::sdk::SdkBannerView> adView;
    std::shared_ptr<rt::sdk::SdkInterstitial> interstitial;
    std::shared_ptr<rt::sdk::SdkRewardedVideo> rewardedVideoAd;
    // Owned by the manager alone; replacing or resetting the pointer destroys the timer that was
    // there.
    std::unique_ptr<rt::RepeatTimer> timer;

    // Read-only views of the private state, for hosts and tests.
    const std::string& interstitialId() const { return _interstitialId; }
    // These accessors return references into the manager: they show later changes and end with it,
    // so copy a value that must last longer.
    const std::string& bannerId() const { return _bannerId; }
    const std::string& rewardId() const { return _rewardId; }
    const std::string& bannerPosition() const { return _bannerPosition; }
    const std::shared_ptr<rt::Graphic>& subBanner() const { return _subBanner; }
    const std::shared_ptr<rt::Graphic>& secondBanner() const { return _secondBanner; }
    const std::shared_ptr<rt::Graphic>& transitionRec() const { return _transitionRec; }
    double frameLoaded() const { return _frameLoaded; }
    // Dereferences the pointer untested, so sdk_ must be set before a call. A const manager still
    // hands out a mutable SDK, because constness does not pass through the pointer.
    rt::sdk::AdSdk& sdk() const { return *sdk_; }
    // The dump's view of the manager.
    nlohmann::json state() const;

  private:
    // Tells which wait the single timer is serving. With one timer and one tag, a pending
    // interstitial and a delayed banner removal cannot both be recorded at once.
    enum class TimerUse { None, PendingInterstitial, DestroyBanner };

    void log(const std::string& message) const;
    int now() const;
    void onDeactivate();
    void onExiting();
    void onActivate();
    void showBanner(bool top);
    void onBannerReceived();
    void onBannerError(rt::Event& e);
    void onBannerLeave();
    void putOnStage(const std::shared_ptr<rt::Graphic>& node);
    void takeOffStage(const std::shared_ptr<rt::Graphic>& node);
    void applyVisibility(bool visibility);
    // Stops and detaches the shared timer; a cut-short wait still ends with its events.
    void stopTimer(bool announce);
    bool showCheck() const;
    bool showChecked();
    void showWithLoadingScreen(const std::string& loadingClass, bool withLoadingScreen);
    void showLoadingCallBack();
    bool loadingOnStage() const;
    void loadingClose();
    void fadeOut(const std::shared_ptr<rt::DisplayObject>& node, double durationMs, double delayMs,
                 std::function<void()> then);
    void fadeCoverAway(double delayMs);
    void onInterstitialLoaded();
    void onInterstitialError(rt::Event& e);
    void onInterstitialOpened();
    void onInterstitialClosed();
    void onInterstitialLeave();
    void subscribeRewarded();

    static bool _isInit;
    // References cannot be reseated, so the platform and the stage must outlive the manager.
    rt::Platform& platform_;
    rt::Stage& _stage;
    std::shared_ptr<rt::sdk::AdSdk> sdk_;
    // One id per kind of ad, although the constructor takes an Android and an iOS id for each.
    std::string _interstitialId, _bannerId, _rewardId;
    bool _rewardReceived = false;
    bool _preloadInterstitial = true;
    double _stageWidth = 0, _stageHeight = 0;
    double _frameLoaded = 0, _percentage = 0;
    std::shared_ptr<rt::Graphic> _subBanner, _secondBanner, _transitionRec;
    std::string _bannerPosition;
    double _additionalHeight = 8;
    std::uint32_t _additionalColor = 16047656;
    std::uint32_t _subBannerColor = 0;
    TimerUse timerUse_ = TimerUse::None;
    bool progressRunning_ = false;
    // Lives on the heap under shared ownership, so a callback holding a copy or a weak_ptr can
    // still examine it after the manager is gone, when reading a member would be invalid.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace shell
