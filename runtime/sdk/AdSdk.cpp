/*
 * Ad handles for interstitials, banners and rewarded videos, whose requests are answered by timers
 * and whose ads are test views on the stage. A load logs its request and returns at once; the
 * answer comes later through AdSimulator, sets loaded_ when filled and is then announced as an
 * event. Showing a full-screen ad uses that fill up, so the next showing needs another load.
 * Delayed callbacks carry alive_, which the destructors set to false, so a handle may be released
 * with an answer still due. Handles hold the AdSdk by reference, so it must outlive them.
 */
#include "runtime/sdk/AdSdk.h"

#include <cmath>
#include <stdexcept>

#include "runtime/app/Platform.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/sdk/TestAdView.h"

namespace rt::sdk {
namespace {
// A load's answer as the handle announces it: the network's no-fill error, or loaded.
void announceLoad(EventDispatcher& handle, bool filled) {
    if (!filled) {
        SdkEvent e(ad::ERROR, ad::ERROR_NO_FILL);
        handle.dispatchEvent(e);
        return;
    }
    handle.dispatchEvent(ad::LOADED);
}
}  // namespace

AdSdk::AdSdk(Stage& stage, Platform& platform, AdSimulation simulation)
    : AdSimulator(stage, platform, simulation) {}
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

// A stage 1536 units high on a screen of 768 px gives 2 units per pixel. A screen height of zero
// or less gives 1, which also avoids the division.
double AdSdk::stagePerPx() const {
    const int px = platform().device.screenHeightPx;
    return px > 0 ? stage().stageHeight() / px : 1.0;
}

// ---- full-screen ads

SdkFullScreenAd::~SdkFullScreenAd() {
    *alive_ = false;
    // Takes the ad down without going through close(), so no CLOSED is announced from a handle
    // being destroyed.
    if (view_) view_->remove();
}

void SdkFullScreenAd::present(const std::string& label,
                              std::initializer_list<const char*> notices) {
    view_ = sdk_.present(
        label, alive_, [this] { close(); }, [this] { click(); });
    // A listener may release this handle during a notice. The local copy keeps the flag readable
    // then, whereas the member would be gone with the handle.
    auto alive = alive_;
    for (const char* notice : notices)
        if (*alive) dispatchEvent(notice);
    // A listener may also have closed the ad during the notices, which leaves the handle alive
    // without a view.
    if (*alive && view_) view_->keepOnTop();
}

void SdkFullScreenAd::close() {
    // The close button, the Back and Menu keys and the auto-close timer all lead here; CLOSED goes
    // out only when takeAway reports success.
    if (!takeAway(view_)) return;
    dispatchEvent(ad::CLOSED);
}

// As on a device, the app is in the background before the ad reports that the player left.
void SdkFullScreenAd::click() {
    if (!view_) return;
    auto alive = alive_;
    sdk_.leaveApp();
    if (*alive) dispatchEvent(ad::LEFT_APPLICATION);
}

// ---- interstitial

SdkInterstitial::SdkInterstitial(AdSdk& sdk, std::string id)
    : SdkFullScreenAd(sdk), id_(std::move(id)) {}

bool SdkInterstitial::load() {
    if (!sdk_.isInterstitialSupported() || id_.empty()) return false;
    // A call while a request is pending counts as accepted but neither logs nor queues another;
    // the one answer serves both.
    if (loading_) return true;
    loading_ = true;
    sdk_.logRequest("interstitial " + id_);
    sdk_.answer(alive_, [this](bool filled) {
        // Cleared before the announcement, so that a listener can call load() again from its
        // LOADED or ERROR handler.
        loading_ = false;
        // A request without fill leaves loaded_ as it was: an ad loaded earlier can still be
        // shown.
        if (filled) loaded_ = true;
        announceLoad(*this, filled);
    });
    return true;
}

bool SdkInterstitial::show() {
    if (!loaded_ || view_) return false;
    // Spent before the notices go out, so an OPENED listener already sees isLoaded() false and may
    // load the next ad.
    loaded_ = false;
    present("Ad unit " + id_, {ad::OPENED});
    return true;
}

// ---- banner

SdkBannerView::SdkBannerView(AdSdk& sdk, std::string id) : sdk_(sdk), id_(std::move(id)) {}
SdkBannerView::~SdkBannerView() {
    *alive_ = false;
    // The stage shares ownership of the strip, so dropping strip_ alone would leave it on screen.
    if (strip_ && strip_->parent()) strip_->parent()->removeChild(strip_.get());
}

void SdkBannerView::load() {
    if (destroyed_) throw std::runtime_error("the banner view was destroyed");
    sdk_.logRequest("banner " + id_);
    sdk_.answer(alive_, [this](bool filled) {
        // destroy() leaves alive_ true, so an answer that arrives after it still gets here and has
        // to be dropped.
        if (destroyed_) return;
        if (filled) {
            loaded_ = true;
            // Drawn before the announcement: if the banner was made visible earlier, it is on the
            // stage when LOADED listeners run.
            redraw();
        }
        announceLoad(*this, filled);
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

// Final for this view: load() and setVisible() throw from now on, while setPosition() only stores
// the edge, since redraw() stops at the cleared flags.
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

// The order differs from the full-screen ads: both notices go out before the app is deactivated,
// and the flag is checked after each because a listener may release the view.
void SdkBannerView::click() {
    if (!visible_ || !loaded_) return;
    auto alive = alive_;
    dispatchEvent(ad::OPENED);
    if (!*alive) return;
    dispatchEvent(ad::LEFT_APPLICATION);
    if (*alive) sdk_.leaveApp();
}

// Rebuilds the strip from the current state. The old one goes first, so repeated calls leave at
// most one on the stage, and hiding is just a redraw that stops early.
void SdkBannerView::redraw() {
    Stage& stage = sdk_.stage();
    if (strip_ && strip_->parent()) strip_->parent()->removeChild(strip_.get());
    if (!visible_ || !loaded_) return;
    // With a stage 1536 high and a 768 px screen, 50 px become 100 units, and a bottom banner
    // starts at y = 1436.
    const double h = heightPx() * sdk_.stagePerPx();
    const double y = edge_ == Edge::Top ? 0 : stage.stageHeight() - h;
    strip_ = std::make_shared<Graphic>(Rect{0, 0, stage.stageWidth(), h}, 0x3C4043, 1.0);
    strip_->setName("testBanner");
    strip_->setY(y);
    stage.addChild(strip_);
}

// ---- rewarded video

bool SdkRewardedVideo::load(const std::string& id) {
    // Pending requests are not tracked here: unlike an interstitial, each accepted call logs and
    // is answered separately.
    if (!sdk_.isRewardedVideoSupported() || id.empty()) return false;
    sdk_.logRequest("rewarded video " + id);
    sdk_.answer(alive_, [this](bool filled) {
        if (filled) loaded_ = true;
        announceLoad(*this, filled);
    });
    return true;
}

bool SdkRewardedVideo::show() {
    if (!loaded_ || view_) return false;
    // Both are reset before anything is announced: this showing can earn its own reward, and the
    // next one needs a new load.
    loaded_ = rewarded_ = false;
    // The video plays for the latency; watching it through earns the reward, also when
    // an auto-close comes at the same moment.
    sdk_.later(std::max(1.0, sdk_.simulation().latencyMs), alive_, [this] {
        if (!view_ || rewarded_) return;
        rewarded_ = true;
        SdkEvent e(ad::REWARD);
        e.amount = 1;
        e.rewardType = "reward";
        dispatchEvent(e);
    });
    present("Rewarded video", {ad::OPENED, ad::VIDEO_STARTED});
    return true;
}

}  // namespace rt::sdk
