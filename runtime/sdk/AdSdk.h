#pragma once
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/sdk/SdkEvent.h"

namespace rt {
class Stage;
class Graphic;
struct Platform;
}  // namespace rt

namespace rt::sdk {

class TestAdView;

// Notices of the ad SDK's handles.
namespace ad {
inline constexpr const char* LOADED = "loaded";
inline constexpr const char* ERROR = "error";
inline constexpr const char* OPENED = "opened";
inline constexpr const char* CLOSED = "closed";
inline constexpr const char* LEFT_APPLICATION = "leftApplication";
inline constexpr const char* VIDEO_STARTED = "videoStarted";
inline constexpr const char* REWARD = "reward";
// Error codes, as the network numbers them.
inline constexpr int ERROR_INTERNAL = 0;
inline constexpr int ERROR_NO_FILL = 3;
}  // namespace ad

// Behaviour of the simulated ad SDK, from the settings ads.simulation, ads.latencyMs and
// ads.autoCloseMs.
struct AdSimulation {
    Simulation mode = Simulation::Ok;
    double latencyMs = 1500;
    double autoCloseMs = 0;  // 0: a shown ad waits for its close button
    double awayMs = 2000;    // how long a click on an ad keeps the player out of the app
    static AdSimulation fromSettings(const Platform& platform);
};

class AdSdk;

// One interstitial slot: load, then show once.
class SdkInterstitial : public EventDispatcher {
  public:
    SdkInterstitial(AdSdk& sdk, std::string adUnitId);
    ~SdkInterstitial() override;
    const std::string& adUnitId() const { return id_; }
    // False when the request is refused at once.
    bool load();
    bool isLoaded() const { return loaded_; }
    bool isShowing() const { return view_ != nullptr; }
    bool show();
    // Closes a showing ad as its close button does.
    void close();
    // A tap on the showing ad: the player goes to the advertiser and comes back later.
    void click();

  private:
    AdSdk& sdk_;
    std::string id_;
    bool loading_ = false, loaded_ = false;
    std::shared_ptr<TestAdView> view_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A banner view: loads into itself and shows at one edge of the device screen.
class SdkBannerView : public EventDispatcher {
  public:
    SdkBannerView(AdSdk& sdk, std::string adUnitId);
    ~SdkBannerView() override;
    const std::string& adUnitId() const { return id_; }
    void load();
    bool isLoaded() const { return loaded_; }
    enum class Edge { Top, Bottom };
    void setPosition(Edge edge);
    // Throws std::runtime_error once the view is destroyed, as the native view would.
    void setVisible(bool visible);
    void destroy();
    bool destroyed() const { return destroyed_; }
    bool visible() const { return visible_; }
    // The banner's size in device pixels: full device width, height by the network.
    int widthPx() const;
    int heightPx() const;
    void click();

  private:
    void redraw();
    AdSdk& sdk_;
    std::string id_;
    bool loaded_ = false, visible_ = false, destroyed_ = false;
    Edge edge_ = Edge::Bottom;
    std::shared_ptr<Graphic> strip_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A rewarded video: load with a unit id, show, then a reward before its close.
class SdkRewardedVideo : public EventDispatcher {
  public:
    explicit SdkRewardedVideo(AdSdk& sdk);
    ~SdkRewardedVideo() override;
    bool load(const std::string& adUnitId);
    bool isLoaded() const { return loaded_; }
    bool show();
    void close();

  private:
    AdSdk& sdk_;
    bool loaded_ = false, rewarded_ = false;
    std::shared_ptr<TestAdView> view_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The simulated ad SDK of the desktop build: test ads only, every delay on the loop's clock.
class AdSdk {
  public:
    AdSdk(Stage& stage, Platform& platform, AdSimulation simulation);
    AdSdk(Stage& stage, Platform& platform);

    bool isSupported() const { return sim_.mode != Simulation::Unsupported; }
    bool isInterstitialSupported() const { return isSupported(); }
    bool isRewardedVideoSupported() const { return isSupported(); }
    // Throws std::runtime_error where the SDK is not supported.
    void init(const std::string& key);
    void setPlatformAppId(const std::string& appId) { appId_ = appId; }

    std::shared_ptr<SdkInterstitial> createInterstitial(const std::string& adUnitId);
    std::shared_ptr<SdkBannerView> createBannerView(const std::string& adUnitId);
    std::shared_ptr<SdkRewardedVideo> createRewardedVideo();

    Stage& stage() const { return stage_; }
    Platform& platform() const { return platform_; }
    const AdSimulation& simulation() const { return sim_; }
    // Runs fn after ms on the loop's clock, unless the token has died by then.
    void later(double ms, std::weak_ptr<bool> token, std::function<void()> fn) const;
    // The player leaves the app for a while: deactivated now, activated on return.
    void leaveApp() const;
    // Device pixels to stage units.
    double stagePerPx() const;

  private:
    Stage& stage_;
    Platform& platform_;
    AdSimulation sim_;
    std::string appId_;
    bool initialised_ = false;
};

}  // namespace rt::sdk
