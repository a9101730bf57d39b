#include "runtime/sdk/AdSdk.h"

#include <cmath>
#include <stdexcept>

#include "runtime/app/Platform.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/sdk/TestAdView.h"

namespace rt::sdk {
namespace {
double numberSetting(const Settings& s, const std::string& key, double fallback) {
    const std::string v = s.get(key);
    if (!v.empty()) {
        try {
            return std::stod(v);
        } catch (const std::exception&) {
            return fallback;
        }
    }
    return s.getNumber(key, fallback);
}
}  // namespace

AdSimulation AdSimulation::fromSettings(const Platform& platform) {
    const Settings& s = platform.settings;
    AdSimulation sim;
    sim.mode = parseSimulation(s.get("ads.simulation", "ok"));
    sim.latencyMs = std::max(0.0, numberSetting(s, "ads.latencyMs", sim.latencyMs));
    sim.autoCloseMs = std::max(0.0, numberSetting(s, "ads.autoCloseMs", sim.autoCloseMs));
    return sim;
}

AdSdk::AdSdk(Stage& stage, Platform& platform, AdSimulation simulation)
    : stage_(stage), platform_(platform), sim_(simulation) {}
AdSdk::AdSdk(Stage& stage, Platform& platform)
    : AdSdk(stage, platform, AdSimulation::fromSettings(platform)) {}

void AdSdk::init(const std::string&) {
    if (!isSupported()) throw std::runtime_error("the ad SDK is not supported on this device");
    initialised_ = true;
}

std::shared_ptr<SdkInterstitial> AdSdk::createInterstitial(const std::string& id) {
    return std::make_shared<SdkInterstitial>(*this, id);
}
std::shared_ptr<SdkBannerView> AdSdk::createBannerView(const std::string& id) {
    return std::make_shared<SdkBannerView>(*this, id);
}
std::shared_ptr<SdkRewardedVideo> AdSdk::createRewardedVideo() {
    return std::make_shared<SdkRewardedVideo>(*this);
}

void AdSdk::later(double ms, std::weak_ptr<bool> token, std::function<void()> fn) const {
    platform_.loop.timers().setTimeout(ms, [token, fn = std::move(fn)] {
        if (auto t = token.lock(); t && *t) fn();
    });
}

void AdSdk::leaveApp() const {
    AppEvents& app = platform_.app;
    app.deactivated();
    platform_.loop.timers().setTimeout(sim_.awayMs, [&app] { app.activated(); });
}

double AdSdk::stagePerPx() const {
    const int px = platform_.device.screenHeightPx;
    return px > 0 ? stage_.stageHeight() / px : 1.0;
}

// ---- interstitial

SdkInterstitial::SdkInterstitial(AdSdk& sdk, std::string id) : sdk_(sdk), id_(std::move(id)) {}
SdkInterstitial::~SdkInterstitial() {
    *alive_ = false;
    if (view_) view_->remove();
}

bool SdkInterstitial::load() {
    if (!sdk_.isInterstitialSupported() || id_.empty()) return false;
    if (loading_) return true;
    loading_ = true;
    sdk_.later(sdk_.simulation().latencyMs, alive_, [this] {
        loading_ = false;
        if (sdk_.simulation().mode == Simulation::Fail) {
            SdkEvent e(ad::ERROR, ad::ERROR_NO_FILL);
            dispatchEvent(e);
            return;
        }
        loaded_ = true;
        dispatchEvent(ad::LOADED);
    });
    return true;
}

bool SdkInterstitial::show() {
    if (!loaded_ || view_) return false;
    loaded_ = false;
    Stage& stage = sdk_.stage();
    view_ = std::make_shared<TestAdView>(stage.stageWidth(), stage.stageHeight(), "Ad unit " + id_);
    view_->onClose = [this] { close(); };
    view_->onClick = [this] { click(); };
    view_->showOn(stage);
    auto alive = alive_;
    dispatchEvent(ad::OPENED);
    if (!*alive) return true;
    if (view_) view_->keepOnTop();
    if (sdk_.simulation().autoCloseMs > 0)
        sdk_.later(sdk_.simulation().autoCloseMs, alive_, [this] { close(); });
    return true;
}

void SdkInterstitial::close() {
    if (!view_) return;
    auto view = std::move(view_);
    view->remove();
    dispatchEvent(ad::CLOSED);
}

void SdkInterstitial::click() {
    if (!view_) return;
    auto alive = alive_;
    dispatchEvent(ad::LEFT_APPLICATION);
    if (*alive) sdk_.leaveApp();
}

// ---- banner

SdkBannerView::SdkBannerView(AdSdk& sdk, std::string id) : sdk_(sdk), id_(std::move(id)) {}
SdkBannerView::~SdkBannerView() {
    *alive_ = false;
    if (strip_ && strip_->parent()) strip_->parent()->removeChild(strip_.get());
}

void SdkBannerView::load() {
    if (destroyed_) throw std::runtime_error("the banner view was destroyed");
    sdk_.later(sdk_.simulation().latencyMs, alive_, [this] {
        if (destroyed_) return;
        if (sdk_.simulation().mode == Simulation::Fail) {
            SdkEvent e(ad::ERROR, ad::ERROR_NO_FILL);
            dispatchEvent(e);
            return;
        }
        loaded_ = true;
        redraw();
        dispatchEvent(ad::LOADED);
    });
}

void SdkBannerView::setPosition(Edge edge) {
    edge_ = edge;
    redraw();
}

void SdkBannerView::setVisible(bool v) {
    if (destroyed_) throw std::runtime_error("the banner view was destroyed");
    visible_ = v;
    redraw();
}

void SdkBannerView::destroy() {
    destroyed_ = true;
    visible_ = loaded_ = false;
    redraw();
}

int SdkBannerView::heightPx() const {
    return sdk_.platform().device.screenHeightPx >= 1200 ? 90 : 50;
}

int SdkBannerView::widthPx() const {
    const Stage& s = sdk_.stage();
    return static_cast<int>(std::lround(s.stageWidth() / sdk_.stagePerPx()));
}

void SdkBannerView::click() {
    if (!visible_ || !loaded_) return;
    auto alive = alive_;
    dispatchEvent(ad::OPENED);
    if (!*alive) return;
    dispatchEvent(ad::LEFT_APPLICATION);
    if (*alive) sdk_.leaveApp();
}

void SdkBannerView::redraw() {
    Stage& stage = sdk_.stage();
    if (strip_ && strip_->parent()) strip_->parent()->removeChild(strip_.get());
    if (!visible_ || !loaded_) return;
    const double h = heightPx() * sdk_.stagePerPx();
    const double y = edge_ == Edge::Top ? 0 : stage.stageHeight() - h;
    strip_ = std::make_shared<Graphic>(Rect{0, 0, stage.stageWidth(), h}, 0x3C4043, 1.0);
    strip_->setName("testBanner");
    strip_->setY(y);
    stage.addChild(strip_);
}

// ---- rewarded video

SdkRewardedVideo::SdkRewardedVideo(AdSdk& sdk) : sdk_(sdk) {}
SdkRewardedVideo::~SdkRewardedVideo() {
    *alive_ = false;
    if (view_) view_->remove();
}

bool SdkRewardedVideo::load(const std::string& id) {
    if (!sdk_.isRewardedVideoSupported() || id.empty()) return false;
    sdk_.later(sdk_.simulation().latencyMs, alive_, [this] {
        if (sdk_.simulation().mode == Simulation::Fail) {
            SdkEvent e(ad::ERROR, ad::ERROR_NO_FILL);
            dispatchEvent(e);
            return;
        }
        loaded_ = true;
        dispatchEvent(ad::LOADED);
    });
    return true;
}

bool SdkRewardedVideo::show() {
    if (!loaded_ || view_) return false;
    loaded_ = rewarded_ = false;
    Stage& stage = sdk_.stage();
    view_ = std::make_shared<TestAdView>(stage.stageWidth(), stage.stageHeight(), "Rewarded video");
    view_->onClose = [this] { close(); };
    view_->onClick = [this] {
        dispatchEvent(ad::LEFT_APPLICATION);
        sdk_.leaveApp();
    };
    view_->showOn(stage);
    auto alive = alive_;
    dispatchEvent(ad::OPENED);
    if (*alive) dispatchEvent(ad::VIDEO_STARTED);
    if (!*alive) return true;
    if (view_) view_->keepOnTop();
    // The video plays for the latency; watching it through earns the reward.
    sdk_.later(std::max(1.0, sdk_.simulation().latencyMs), alive_, [this] {
        if (!view_ || rewarded_) return;
        rewarded_ = true;
        SdkEvent e(ad::REWARD);
        e.amount = 1;
        e.rewardType = "reward";
        dispatchEvent(e);
    });
    if (sdk_.simulation().autoCloseMs > 0)
        sdk_.later(sdk_.simulation().autoCloseMs, alive_, [this] { close(); });
    return true;
}

void SdkRewardedVideo::close() {
    if (!view_) return;
    auto view = std::move(view_);
    view->remove();
    dispatchEvent(ad::CLOSED);
}

}  // namespace rt::sdk
