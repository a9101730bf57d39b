#pragma once
#include <initializer_list>
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/sdk/AdSimulation.h"
#include "runtime/sdk/SdkEvent.h"

namespace rt {
class Graphic;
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

class AdSdk;

// What the interstitial and the rewarded video do alike once shown: a full-screen test ad
// whose close announces closed and whose tap takes the player to the advertiser.
class SdkFullScreenAd : public EventDispatcher {
  public:
    ~SdkFullScreenAd() override;
    // Closes a showing ad as its close button does.
    void close();
    // A tap on the showing ad: the player goes to the advertiser and comes back later.
    void click();

  protected:
    explicit SdkFullScreenAd(AdSdk& sdk) : sdk_(sdk) {}
    // Puts the test ad up and announces each of the notices while this handle lives.
    void present(const std::string& label, std::initializer_list<const char*> notices);

    AdSdk& sdk_;
    std::shared_ptr<TestAdView> view_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// One interstitial slot: load, then show once.
class SdkInterstitial : public SdkFullScreenAd {
  public:
    SdkInterstitial(AdSdk& sdk, std::string adUnitId);
    const std::string& adUnitId() const { return id_; }
    // False when the request is refused at once.
    bool load();
    bool isLoaded() const { return loaded_; }
    bool show();

  private:
    std::string id_;
    bool loading_ = false, loaded_ = false;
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
class SdkRewardedVideo : public SdkFullScreenAd {
  public:
    explicit SdkRewardedVideo(AdSdk& sdk) : SdkFullScreenAd(sdk) {}
    bool load(const std::string& adUnitId);
    bool isLoaded() const { return loaded_; }
    bool show();

  private:
    bool loaded_ = false, rewarded_ = false;
};

// The simulated ad SDK of the desktop build (setting ads.simulation): test ads only.
class AdSdk : public AdSimulator {
  public:
    AdSdk(Stage& stage, Platform& platform, AdSimulation simulation);
    AdSdk(Stage& stage, Platform& platform);

    bool isSupported() const { return supported(); }
    bool isInterstitialSupported() const { return isSupported(); }
    bool isRewardedVideoSupported() const { return isSupported(); }
    // Throws std::runtime_error where the SDK is not supported.
    void init(const std::string& key);
    void setPlatformAppId(const std::string& appId) { appId_ = appId; }

    std::shared_ptr<SdkInterstitial> createInterstitial(const std::string& adUnitId);
    std::shared_ptr<SdkBannerView> createBannerView(const std::string& adUnitId);
    std::shared_ptr<SdkRewardedVideo> createRewardedVideo();

    // Device pixels to stage units.
    double stagePerPx() const;

  private:
    std::string appId_;
    bool initialised_ = false;
};

}  // namespace rt::sdk
