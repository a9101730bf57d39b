/*
 * Runs banner, interstitial and rewarded video ads through sdk_ and turns the SDK's events into
 * events of its own, such as FAILED_LOAD and TIMER_ENDED. The app's activate and deactivate events
 * set showAds and deactivateMode, which the load and show paths consult. One timer field serves
 * both the wait for an interstitial and the delayed removal of a banner, and timerUse_ tells
 * which. The loading screen and the black cover are stage nodes that the loop's tweens fade out.
 * Listeners may destroy this object during a dispatch, so several handlers keep a copy of alive_
 * and test it before going on.
 */
#include "shell/AdMobAsV3.h"

#include <cmath>
#include <sstream>

#include "runtime/app/Platform.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/library/Library.h"
#include "runtime/sdk/AdSdk.h"
#include "runtime/time/RepeatTimer.h"
#include "runtime/util/DebugLog.h"
#include "runtime/util/Guard.h"

namespace shell {

namespace ad = rt::sdk::ad;

// Shared by all instances, so the limit on interstitials spans them until resetCounts(). Besides
// the shows, an accepted load with autoDisplay set counts as well.
int AdMobAsV3::interstialShowedUp = 0;
int AdMobAsV3::interstialShowedUpMax = 8;
bool AdMobAsV3::_isInit = false;

namespace {
constexpr const char* kLoadingName = "loadingAd";
// The loading screen counts frames, so at 30 frames per second this makes 90 of them.
constexpr double kLoadingSeconds = 3;

std::shared_ptr<rt::Graphic> emptyNode() {
    return std::make_shared<rt::Graphic>(rt::Rect{0, 0, 0, 0}, 0, 0);
}
}  // namespace

bool AdMobAsV3::isInit() {
    return _isInit;
}

// Leaves interstialShowedUpMax as it is.
void AdMobAsV3::resetCounts() {
    interstialShowedUp = 0;
    _isInit = false;
}

AdMobAsV3::AdMobAsV3(rt::Platform& platform, rt::Stage& stage, const std::string& androidBannerId,
                     const std::string& androidInterstitialId, const std::string& iosBannerId,
                     const std::string& iosInterstitialId, double, double, bool, bool testMode,
                     bool preloadInterstitial, const std::string& appId,
                     const std::string& androidRewardId, const std::string& iosRewardId)
    : platform_(platform), _stage(stage), _subBanner(emptyNode()), _transitionRec(emptyNode()) {
    _stageWidth = stage.stageWidth();
    _stageHeight = stage.stageHeight();
    // Set before the SDK starts, so isInit() is true even where the platform has no ads.
    _isInit = true;

    const bool ios = platform.device.isIOS();
    // Test mode ignores the ids passed in, including empty ones, so a banner and a rewarded video
    // are then tried whatever the caller supplied.
    if (testMode) {
        _interstitialId = ios ? TEST_INTERSTITIAL_IOS : TEST_INTERSTITIAL_ANDROID;
        _bannerId = ios ? TEST_BANNER_IOS : TEST_BANNER_ANDROID;
        _rewardId = ios ? TEST_REWARD_IOS : TEST_REWARD_ANDROID;
    } else {
        _interstitialId = ios ? iosInterstitialId : androidInterstitialId;
        _bannerId = ios ? iosBannerId : androidBannerId;
        _rewardId = ios ? iosRewardId : androidRewardId;
    }
    _preloadInterstitial = preloadInterstitial;
    adIsVisible = true;

    sdk_ = std::make_shared<rt::sdk::AdSdk>(stage, platform);
    // When init throws, construction still succeeds, but no ad objects are created and no app
    // events are heard. The later methods therefore test interstitial, adView and rewardedVideoAd
    // before using them.
    try {
        sdk_->init("");
    } catch (const std::exception&) {
        log("AdMob is not supported on this platform.");
        return;
    }
    log("Init AdMob...");
    sdk_->setPlatformAppId(appId);

    if (sdk_->isInterstitialSupported()) {
        interstitial = sdk_->createInterstitial(_interstitialId);
        interstitial->addEventListener(ad::LOADED,
                                       rt::listener(this, &AdMobAsV3::onInterstitialLoaded));
        interstitial->addEventListener(ad::ERROR,
                                       rt::listener(this, &AdMobAsV3::onInterstitialError));
        interstitial->addEventListener(ad::OPENED,
                                       rt::listener(this, &AdMobAsV3::onInterstitialOpened));
        interstitial->addEventListener(ad::CLOSED,
                                       rt::listener(this, &AdMobAsV3::onInterstitialClosed));
        interstitial->addEventListener(ad::LEFT_APPLICATION,
                                       rt::listener(this, &AdMobAsV3::onInterstitialLeave));
        // Comes after the listeners are attached, so the outcome of this first load reaches them.
        if (_preloadInterstitial) {
            log("preloading interstitial");
            loadInterstitialAd(false, 0, true);
        }
    }
    // An empty id switches rewarded video off, just as an empty banner id leaves adView unset.
    if (!_rewardId.empty() && sdk_->isRewardedVideoSupported()) {
        rewardedVideoAd = sdk_->createRewardedVideo();
        rewardedVideoAd->load(_rewardId);
        subscribeRewarded();
    }
    if (!_bannerId.empty()) adView = sdk_->createBannerView(_bannerId);

    rt::AppEvents& app = platform.app;
    app.addEventListener(rt::events::DEACTIVATE, rt::listener(this, &AdMobAsV3::onDeactivate));
    app.addEventListener(rt::events::EXITING, rt::listener(this, &AdMobAsV3::onExiting));
    app.addEventListener(rt::events::ACTIVATE, rt::listener(this, &AdMobAsV3::onActivate));
}

// Clearing the shared flag tells handlers still on the stack and fades still running that this
// object is gone. The app and the loading screen can outlive it, so their listeners are removed by
// hand.
AdMobAsV3::~AdMobAsV3() {
    *alive_ = false;
    rt::AppEvents& app = platform_.app;
    app.removeEventListener(rt::events::DEACTIVATE, this, &AdMobAsV3::onDeactivate);
    app.removeEventListener(rt::events::EXITING, this, &AdMobAsV3::onExiting);
    app.removeEventListener(rt::events::ACTIVATE, this, &AdMobAsV3::onActivate);
    if (loadingMc)
        loadingMc->removeEventListener(rt::events::ENTER_FRAME, this,
                                       &AdMobAsV3::showLoadingCallBack);
}

void AdMobAsV3::log(const std::string& message) const {
    rt::trace("[AdMob] " + message);
}

// Whole milliseconds since app start, as the activation time and the show checks count.
int AdMobAsV3::now() const {
    return static_cast<int>(std::floor(platform_.loop.clock().now()));
}

bool AdMobAsV3::isSupported() const {
    return sdk_->isSupported();
}

double AdMobAsV3::getScreenInche() const {
    return platform_.device.screenDiagonalInches;
}

bool AdMobAsV3::isTablet() const {
    return platform_.device.isTablet;
}

// The child-directed flag and the content rating are read from the SDK's request configuration at
// the time of the call, not from copies kept here.
nlohmann::json AdMobAsV3::state() const {
    return {{"showAds", showAds},
            {"deactivateMode", deactivateMode},
            {"adIsVisible", adIsVisible},
            {"interstialShowedUp", interstialShowedUp},
            {"timerLastActivate", timerLastActivate},
            {"loadingMc", loadingMc != nullptr},
            {"childDirected", sdk_->requestConfiguration().childDirected},
            {"maxContentRating", sdk_->requestConfiguration().maxContentRating}};
}

// ---- app state

void AdMobAsV3::onDeactivate() {
    log("onDeactivate AdMob");
    showAds = false;
    // Tells a pause in the background from other reasons for showAds being false: a pending
    // interstitial wait is extended and the loading bar stands still while it is set.
    deactivateMode = true;
}

void AdMobAsV3::onExiting() {
    log("onExiting AdMob");
    showAds = false;
}

// Starts the quiet period that showCheck() and showRewardAd() measure from timerLastActivate. A
// timer that is still running, whichever its use, is stopped and reported as FAILED_LOAD and then
// TIMER_ENDED. showAds is already true by then, so a listener may ask for a new load.
void AdMobAsV3::onActivate() {
    log("onActivate AdMob");
    timerLastActivate = now();
    showAds = true;
    deactivateMode = false;
    if (timer && timer->running()) stopTimer(true);
}

// Ends the current wait without running its callbacks. The timer object itself is kept, because
// this may be called from inside its own tick; RepeatTimer then sees that it no longer runs and
// skips the completion. With announce set, the two events go out only if the timer was running,
// and only after the state is cleared, so a listener may begin another wait.
void AdMobAsV3::stopTimer(bool announce) {
    if (!timer) return;
    const bool wasRunning = timer->running();
    timer->onTick = nullptr;
    timer->onComplete = nullptr;
    timer->stop();
    timerUse_ = TimerUse::None;
    if (announce && wasRunning) {
        dispatchEvent(FAILED_LOAD);
        dispatchEvent(TIMER_ENDED);
    }
}

// ---- banners

void AdMobAsV3::showAdTop() {
    showBanner(true);
}

void AdMobAsV3::showAdBottom() {
    showBanner(false);
}

// While showAds is false the request is dropped without an event. The chosen edge is also kept in
// _bannerPosition, because onBannerReceived() needs it later, when the size of the banner is
// known.
void AdMobAsV3::showBanner(bool top) {
    if (!showAds) return;
    if (_bannerId.empty()) {
        log("[WARNING] no banner Id set in constructor!");
        return;
    }
    if (!adView) return;
    try {
        adView->load();
        adView->addEventListener(ad::LOADED, rt::listener(this, &AdMobAsV3::onBannerReceived));
        adView->addEventListener(ad::ERROR, rt::listener(this, &AdMobAsV3::onBannerError));
        adView->setPosition(top ? rt::sdk::SdkBannerView::Edge::Top
                                : rt::sdk::SdkBannerView::Edge::Bottom);
        log(top ? "->display ad top..." : "->display ad bottom center...");
        _bannerPosition = top ? "top" : "bottom";
        adView->addEventListener(ad::OPENED, rt::listener(this, "bannerOpened", [this](rt::Event&) {
                                     log("Banner Opened");
                                 }));
        adView->addEventListener(ad::LEFT_APPLICATION,
                                 rt::listener(this, &AdMobAsV3::onBannerLeave));
        adView->addEventListener(ad::CLOSED, rt::listener(this, "bannerClosed", [this](rt::Event&) {
                                     log("Banner Closed.");
                                 }));
        adView->setVisible(true);
    } catch (const std::exception&) {
        // A destroyed view refuses; the request ends here.
    }
}

// Lays two coloured strips on the stage, one the height of the banner plus its spacing and one
// beside it towards the middle of the screen. The strips of an earlier banner come off first,
// since these fields are the handles used to remove them. Each removal is guarded on its own, so a
// null node does not keep the other on stage.
void AdMobAsV3::onBannerReceived() {
    log("Banner Received");
    const int w = adView->widthPx(), h = adView->heightPx();
    log("Banner Dimensions: " + std::to_string(w) + " x " + std::to_string(h));
    for (auto* node : {&_subBanner, &_secondBanner}) {
        rt::ignoreFailure([&] { takeOffStage(*node); });
    }
    // Stage units per device pixel; a screen that reports no height counts as 1:1.
    const int screenPx = platform_.device.screenHeightPx;
    // For a stage 1600 units high on a screen of 800 pixels r is 2, so a banner 50 pixels high
    // takes 100 units plus twice SUB_BANNER_SPACE.
    const double r = screenPx > 0 ? _stageHeight / screenPx : 1.0;
    const double B = h * r + SUB_BANNER_SPACE * r, S = _additionalHeight * r;
    const bool top = _bannerPosition == "top";
    _subBanner = std::make_shared<rt::Graphic>(rt::Rect{0, 0, _stageWidth, B}, _subBannerColor, 1);
    _secondBanner =
        std::make_shared<rt::Graphic>(rt::Rect{0, 0, _stageWidth, S}, _additionalColor, 1);
    // With a stage height of 1600, B 100 and S 20, a top banner puts the strips at 0 and 100, a
    // bottom banner at 1500 and 1480.
    _subBanner->setPosition(0, top ? 0 : _stageHeight - B);
    _secondBanner->setPosition(0, top ? B : _stageHeight - B - S);
    _stage.addChild(_subBanner);
    _stage.addChild(_secondBanner);
}

// An event that is not an SdkEvent is logged with code 0. Banner errors are only logged; no
// FAILED_LOAD goes out.
void AdMobAsV3::onBannerError(rt::Event& e) {
    const auto* se = dynamic_cast<rt::sdk::SdkEvent*>(&e);
    log("Error receiving banner ad, error code: " + std::to_string(se ? se->code : 0));
}

void AdMobAsV3::onBannerLeave() {
    log("Banner Leave Application.");
    dispatchEvent(LEAVE_APPLICATION);
    rt::ignoreFailure([&] {
        if (adView) adView->setVisible(false);
    });
}

void AdMobAsV3::refreshAd() {
    log("Refreshing banner ad.");
    rt::ignoreFailure([&] {
        if (adView) adView->load();
    });
}

// Throws on a null node, which ends the caller's sequence of steps at that point; callers catch
// it.
void AdMobAsV3::putOnStage(const std::shared_ptr<rt::Graphic>& node) {
    if (!node) throw std::runtime_error("no such node");
    _stage.addChild(node);
}

void AdMobAsV3::takeOffStage(const std::shared_ptr<rt::Graphic>& node) {
    if (!node) throw std::runtime_error("no such node");
    _stage.removeChild(node.get());
}

// The order matters on failure: a null _subBanner leaves _secondBanner untouched, while a null
// _secondBanner still lets the change to _subBanner stand.
void AdMobAsV3::applyVisibility(bool visibility) {
    try {
        if (visibility) {
            putOnStage(_subBanner);
            putOnStage(_secondBanner);
        } else {
            takeOffStage(_subBanner);
            takeOffStage(_secondBanner);
        }
    } catch (const std::exception&) {
        // Ends this step only; what was done stays done.
    }
}

// adIsVisible takes the requested value before the view is checked and keeps it when there is no
// view. The strips are then taken off the stage, even if visibility was asked for.
void AdMobAsV3::setVisibility(bool visibility) {
    log("Toggle visibility.");
    applyVisibility(visibility);
    try {
        adIsVisible = visibility;
        if (!adView) throw std::runtime_error("no banner view");
        adView->setVisible(visibility);
    } catch (const std::exception&) {
        log("cant change visibility - do you have an ad loaded?");
        for (auto* node : {&_subBanner, &_secondBanner}) {
            rt::ignoreFailure([&] { takeOffStage(*node); });
        }
    }
}

// Unlike setVisibility(), a failure puts the flag back: from true it goes to false, and with no
// banner view it ends as true again.
void AdMobAsV3::toggleAdVisibility() {
    adIsVisible = !adIsVisible;
    log("Toggle visibility.");
    applyVisibility(adIsVisible);
    try {
        if (!adView) throw std::runtime_error("no banner view");
        adView->setVisible(adIsVisible);
    } catch (const std::exception&) {
        log("cant change visibility - do you have an ad loaded?");
        for (auto* node : {&_subBanner, &_secondBanner}) {
            rt::ignoreFailure([&] { takeOffStage(*node); });
        }
        adIsVisible = !adIsVisible;
    }
}

// DESTROY_BANNER goes out even when there was no banner to destroy, and showWithLoadingScreen()
// relies on this method before each interstitial. adView stays set afterwards.
void AdMobAsV3::destroyAd() {
    log("Destroying ad.**");
    rt::ignoreFailure([&] {
        if (adView) adView->destroy();
    });
    _bannerPosition = "";
    rt::ignoreFailure([&] {
        takeOffStage(_subBanner);
        takeOffStage(_secondBanner);
    });
    dispatchEvent(DESTROY_BANNER);
    log("->ad destroyed");
}

// A delay of 1000 ms or more waits on the timer; 999 or less destroys the banner at once, without
// a TIMER_ENDED event. A pending interstitial wait that gives way here is announced as failed,
// whereas an earlier banner wait is replaced silently.
void AdMobAsV3::timerHandlerEndDestroyBannerStart(int delayMs) {
    if (delayMs > 999) {
        log("start, timerHandlerEndDestroyBannerStart function");
        // The field serves one wait at a time: whatever it held ends first.
        stopTimer(timerUse_ == TimerUse::PendingInterstitial);
        timer = std::make_unique<rt::RepeatTimer>(platform_.loop.timers(), delayMs, 1);
        timerUse_ = TimerUse::DestroyBanner;
        timer->onTick = [this] { timerHandlerEndDestroyBanner(); };
        timer->onComplete = [this] { timerHandlerEndDestroyBanner(); };
        timer->start();
    } else {
        destroyAd();
        log("failed starting timerHandlerEndDestroyBannerStart function because the delay is "
            "below 1 second");
    }
}

void AdMobAsV3::timerHandlerEndDestroyBanner() {
    log("end, timerHandlerEndDestroyBanner function");
    // Sent before the banner goes, so listeners still find it in place.
    dispatchEvent(TIMER_ENDED);
    destroyAd();
}

// ---- interstitials

bool AdMobAsV3::showCheck() const {
    return interstitial && interstitial->isLoaded() && showAds &&
           now() - timerLastActivate > ACTIVATE_TIME_DELAY;
}

// The maximum number of interstitials is not tested here but when one is loaded; a show only adds
// to the count.
bool AdMobAsV3::showChecked() {
    if (showCheck()) {
        interstitial->show();
        ++interstialShowedUp;
        return true;
    }
    log("interstitial not ready or loadinterstitial was set autodisplay to true");
    dispatchEvent(FAILED_LOAD);
    return false;
}

// Works in one of three ways. With preload set and autoDisplay not, it only loads. With neither,
// it loads if needed and starts a wait whose tick shows the ad. With autoDisplay it loads and
// counts the ad at once, whatever preload says. A call while showAds is false does nothing; the
// other refusals send FAILED_LOAD.
void AdMobAsV3::loadInterstitialAd(bool autoDisplay, int maxDelaySecond, bool preload) {
    if (!showAds) return;
    if (!interstitial || !sdk_->isInterstitialSupported()) {
        log("Interstitials Ad not supported");
        dispatchEvent(FAILED_LOAD);
        return;
    }
    if (interstialShowedUp >= interstialShowedUpMax) {
        log("reached Maximum Interstitial Limit");
        dispatchEvent(FAILED_LOAD);
        return;
    }
    if (!autoDisplay && preload) {
        if (!interstitial->load()) dispatchEvent(FAILED_LOAD);
        return;
    }
    if (!autoDisplay) {
        // Creating the new timer below would drop the old wait without a word, so an interstitial
        // request that is still pending gets its FAILED_LOAD and TIMER_ENDED here.
        stopTimer(timerUse_ == TimerUse::PendingInterstitial);
        if (!isInterstitialReady()) {
            const bool accepted = interstitial->load();
            // Checks once a second: maxDelaySecond 5 allows five ticks and then gives up. Zero or
            // a negative value becomes 0, which RepeatTimer takes as no limit.
            timer = std::make_unique<rt::RepeatTimer>(platform_.loop.timers(), 1000,
                                                      std::max(0, maxDelaySecond));
            // A refused load will never become ready, so the new timer is dropped before it
            // starts.
            if (!accepted) {
                timer.reset();
                dispatchEvent(FAILED_LOAD);
                return;
            }
        } else {
            log("interstitial ready");
            // An ad that is already loaded is shown on a single tick after three seconds.
            timer = std::make_unique<rt::RepeatTimer>(platform_.loop.timers(), 3000, 1);
        }
        timerUse_ = TimerUse::PendingInterstitial;
        timer->onTick = [this] { timerHandlerEndShowInterstitial(); };
        // Reached only when the last tick did not show the ad, because a successful tick stops the
        // timer and clears this callback.
        timer->onComplete = [this] { timerHandlerEndShowInterstitialStopped(); };
        timer->start();
        return;
    }
    if (interstitial->load())
        ++interstialShowedUp;
    else
        dispatchEvent(FAILED_LOAD);
}

// Looks at showAds and the loaded state but not at the time since activation, so a true result
// does not promise that showCheck() will pass.
bool AdMobAsV3::isInterstitialReady() {
    if (!showAds) return false;
    if (interstitial && interstitial->isLoaded()) {
        log("pending interstitial ready!");
        return true;
    }
    log("pending interstitial not ready!");
    return false;
}

// Each tick shows the ad, extends the wait or lets it run on. In the background the limit grows by
// one per tick, so that time is not used up: on tick 3 of 5 the limit becomes 6, leaving three
// ticks, as many as before this one. This works because RepeatTimer compares the count after the
// tick handler returns.
void AdMobAsV3::timerHandlerEndShowInterstitial() {
    if (interstitial && interstitial->isLoaded() && showAds) {
        // Stopped before the show, so the completion cannot report a failure for an ad that was
        // handed on. The show itself may still send FAILED_LOAD if the app was activated too
        // recently.
        stopTimer(false);
        showInterstitialAd(false);
        log("timer interstitial stopped");
    } else if (!showAds && deactivateMode) {
        log("timer is extended");
        // A wait without limit stays without limit.
        if (timer->repeatCount() > 0) timer->setRepeatCount(timer->repeatCount() + 1);
    } else {
        log("timer interstitial not ready");
    }
}

// RepeatTimer has stopped itself before it calls this. timerUse_ is cleared ahead of the events,
// so a listener that starts a new load does not have this wait announced a second time.
void AdMobAsV3::timerHandlerEndShowInterstitialStopped() {
    timerUse_ = TimerUse::None;
    dispatchEvent(FAILED_LOAD);
    dispatchEvent(TIMER_ENDED);
    log("Timer interstitial ended");
}

void AdMobAsV3::showInterstitialAd(bool withLoadingScreen) {
    showWithLoadingScreen("LoadingMc", withLoadingScreen);
}
void AdMobAsV3::showInterstitialAd2(bool withLoadingScreen) {
    showWithLoadingScreen("LoadingMc2", withLoadingScreen);
}
void AdMobAsV3::showInterstitialAd3(bool withLoadingScreen) {
    showWithLoadingScreen("LoadingMc3", withLoadingScreen);
}

// The banner is torn down first, even if the interstitial then proves not ready. Without a loading
// screen the ad is tried at once. With one, this only puts the screen on stage, and
// showLoadingCallBack() tries the ad when the bar is full. Throws when the library has no such
// class.
void AdMobAsV3::showWithLoadingScreen(const std::string& loadingClass, bool withLoadingScreen) {
    if (!showAds) return;
    if (!interstitial || !sdk_->isInterstitialSupported()) {
        log("Interstitials not supported");
        dispatchEvent(FAILED_LOAD);
        return;
    }
    log("pending interstitial showed!");
    destroyAd();
    if (!withLoadingScreen) {
        showChecked();
        return;
    }
    auto screen = platform_.library.create(loadingClass);
    if (!screen) throw std::runtime_error("the library has no " + loadingClass);
    screen->setPosition(0, 0);
    // A screen that is empty in either direction keeps its own size instead of being stretched to
    // the stage.
    if (screen->width() > 0 && screen->height() > 0) {
        screen->setWidth(_stageWidth);
        screen->setHeight(_stageHeight);
    }
    screen->setName(kLoadingName);
    // An earlier screen must stop counting, or both would advance the shared _frameLoaded.
    if (loadingMc)
        loadingMc->removeEventListener(rt::events::ENTER_FRAME, this,
                                       &AdMobAsV3::showLoadingCallBack);
    loadingMc = screen;
    _stage.addChild(screen);
    _frameLoaded = _percentage = 0;
    screen->addEventListener(rt::events::ENTER_FRAME,
                             rt::listener(this, &AdMobAsV3::showLoadingCallBack));
}

// The screen counts only as a direct child of the stage, so taking it off from elsewhere ends the
// countdown at the next frame.
bool AdMobAsV3::loadingOnStage() const {
    return loadingMc && loadingMc->parent() == &_stage;
}

// Runs once per frame while the loading screen is up, fills its bar and tries the ad at the end.
// At 30 frames per second total is 90, so frame 45 gives a bar at 0.5 and frame 90 triggers the
// show.
void AdMobAsV3::showLoadingCallBack() {
    // A copy of the pointer keeps the screen alive through this call, even if a listener leads to
    // loadingMc being reset.
    auto screen = loadingMc;
    auto stopStep = [&] {
        if (screen)
            screen->removeEventListener(rt::events::ENTER_FRAME, this,
                                        &AdMobAsV3::showLoadingCallBack);
    };
    if (!loadingOnStage()) {
        stopStep();
        return;
    }
    try {
        const double total = _stage.frameRate() * kLoadingSeconds;
        // Frames that pass while the app is deactivated do not move the bar.
        if (!deactivateMode) _frameLoaded += 1;
        _percentage = _frameLoaded / total;
        screen->need<rt::Clip>("loadbar")->need("bar")->setScaleX(std::min(1.0, _percentage));
        // The small addition keeps a product a hair under 100 from being floored to 99, which
        // would cost another frame.
        if (std::floor(_percentage * 100 + 1e-9) < 100) return;
        stopStep();
        // After a successful show the loading screen stays up; onInterstitialClosed() fades it out
        // later.
        if (showCheck()) {
            interstitial->show();
            ++interstialShowedUp;
            return;
        }
        log("interstitial not ready or loadinterstitial was set autodisplay to true");
        // A copy of the shared flag outlives this object, so it can still be read if a listener
        // destroys it.
        auto alive = alive_;
        dispatchEvent(FAILED_LOAD);
        if (*alive) dispatchEvent(TIMER_ENDED);
        // Looked up afresh by name, because the listeners above may have removed the screen.
        if (*alive && _stage.getChildByName(kLoadingName))
            fadeOut(_stage.getChildByName(kLoadingName), 2000, 500, [this] { loadingClose(); });
    } catch (const std::exception&) {
        log("showLoadingCallBack error");
    }
}

// Fades node from its present alpha to 0 and then calls then; node must not be null. The start
// alpha is read now, not after the delay. Since the property is not 0, a second fade on the same
// node replaces the first, whose then is never called. It is also skipped when the node or this
// object has gone by that time.
void AdMobAsV3::fadeOut(const std::shared_ptr<rt::DisplayObject>& node, double durationMs,
                        double delayMs, std::function<void()> then) {
    // Weak, so that the apply callback does not itself keep the node alive.
    std::weak_ptr<rt::DisplayObject> w = node;
    std::weak_ptr<bool> token = alive_;
    platform_.loop.tweens().start({.target = node,
                                   .property = 1,
                                   .apply =
                                       [w](double v) {
                                           if (auto n = w.lock()) n->setAlpha(v);
                                       },
                                   .from = node->alpha(),
                                   .to = 0,
                                   .durationMs = durationMs,
                                   .delayMs = delayMs,
                                   .ease = rt::Ease::Linear,
                                   .onComplete =
                                       [token, then = std::move(then)] {
                                           if (auto t = token.lock(); t && *t && then) then();
                                       }});
}

// The callback holds the cover it was started for, so that node is the one removed even if a new
// interstitial has put another in _transitionRec meanwhile. Before the first interstitial the
// cover is the empty node, which is not on the stage, and only the log line results.
void AdMobAsV3::fadeCoverAway(double delayMs) {
    auto cover = _transitionRec;
    fadeOut(cover, 1500, delayMs, [this, cover] {
        if (cover && cover->parent() == &_stage)
            _stage.removeChild(cover.get());
        else
            log("transitionRec doesnt exist");
    });
}

// The loading screen leaves at once, while the cover takes another 1500 ms to fade.
void AdMobAsV3::loadingClose() {
    fadeCoverAway(0);
    if (loadingOnStage()) {
        loadingMc->removeEventListener(rt::events::ENTER_FRAME, this,
                                       &AdMobAsV3::showLoadingCallBack);
        _stage.removeChild(loadingMc.get());
        loadingMc.reset();
    }
}

void AdMobAsV3::onInterstitialLoaded() {
    log("Interstitial Received");
}

// Removes the loading screen immediately, without a fade, so a failed load does not leave it
// covering the stage. The listeners hear of the failure first and may destroy this object.
void AdMobAsV3::onInterstitialError(rt::Event& e) {
    const auto* se = dynamic_cast<rt::sdk::SdkEvent*>(&e);
    log("ERROR receiving Interstitial Ad, error code: '" + std::to_string(se ? se->code : 0) + "'");
    auto alive = alive_;
    dispatchEvent(FAILED_LOAD);
    if (*alive && loadingOnStage()) {
        loadingMc->removeEventListener(rt::events::ENTER_FRAME, this,
                                       &AdMobAsV3::showLoadingCallBack);
        _stage.removeChild(loadingMc.get());
        loadingMc.reset();
    }
}

void AdMobAsV3::onInterstitialOpened() {
    log("Interstitial Opened");
    auto alive = alive_;
    dispatchEvent(SCREEN_PRESENTED);
    if (!*alive) return;
    log("Adding black transition scene");
    // The size is read from the stage now rather than from the values kept at construction. The
    // cover stays until fadeCoverAway() has run after the ad closes.
    _transitionRec = std::make_shared<rt::Graphic>(
        rt::Rect{0, 0, _stage.stageWidth(), _stage.stageHeight()}, 0x000000, 1);
    _transitionRec->setName("adTransition");
    _stage.addChild(_transitionRec);
    // Text and clips, among them the loading bar, are hidden, so only the other children of the
    // screen remain for the fade after the ad.
    if (loadingOnStage()) {
        for (const auto& kid : loadingMc->children())
            if (dynamic_cast<rt::TextField*>(kid.get()) || dynamic_cast<rt::Clip*>(kid.get()))
                kid->setVisible(false);
    }
}

void AdMobAsV3::onInterstitialClosed() {
    log("Interstitial Closed.");
    auto alive = alive_;
    dispatchEvent(SCREEN_DISMISSED);
    if (!*alive) return;
    if (_preloadInterstitial) {
        // The app may have been deactivated while the ad was up, and loadInterstitialAd() does
        // nothing as long as showAds is false.
        showAds = true;
        log("preloading next interstitial");
        loadInterstitialAd(false, 0, true);
    }
    // Both ways take about two seconds: 500 ms for the loading screen and then 1500 for the cover,
    // or a 500 ms delay before the same 1500.
    if (loadingOnStage())
        fadeOut(loadingMc, 500, 0, [this] { loadingClose(); });
    else
        fadeCoverAway(500);
}

// showAds is left as it is, so the preload does nothing if onDeactivate() has already run.
void AdMobAsV3::onInterstitialLeave() {
    log("Leave Application.");
    auto alive = alive_;
    dispatchEvent(LEAVE_APPLICATION);
    if (*alive && _preloadInterstitial) {
        log("preloading next interstitial");
        loadInterstitialAd(false, 0, true);
    }
}

// ---- rewarded video

void AdMobAsV3::subscribeRewarded() {
    auto on = [this](const char* type, const char* tag, std::function<void(rt::Event&)> fn) {
        rewardedVideoAd->addEventListener(type, rt::listener(this, tag, std::move(fn)));
    };
    on(ad::LOADED, "rewardLoaded", [this](rt::Event&) { log("Reward Received"); });
    on(ad::ERROR, "rewardError", [this](rt::Event& e) {
        const auto* se = dynamic_cast<rt::sdk::SdkEvent*>(&e);
        log("ERROR receiving Reward Ad, error code: '" + std::to_string(se ? se->code : 0) + "'");
        dispatchEvent(FAILED_LOAD);
    });
    on(ad::OPENED, "rewardOpened", [this](rt::Event&) {
        log("Reward Opened");
        dispatchEvent(REWARDED_OPENED);
        _rewardReceived = false;
    });
    on(ad::VIDEO_STARTED, "rewardStarted", [this](rt::Event&) {
        log("Reward video started.");
        dispatchEvent(REWARDED_STARTED);
        _rewardReceived = false;
    });
    on(ad::REWARD, "rewardReward", [this](rt::Event& e) {
        const auto* se = dynamic_cast<rt::sdk::SdkEvent*>(&e);
        std::ostringstream amount;
        // Streamed, so an amount of 10 held as a double prints as 10; std::to_string would give
        // 10.000000.
        amount << (se ? se->amount : 0);
        log("Reward amount " + amount.str() + " won for type " + (se ? se->rewardType : ""));
        dispatchEvent(REWARDED_REWARDED);
        _rewardReceived = true;
    });
    on(ad::CLOSED, "rewardClosed", [this](rt::Event&) {
        log("Rewarded video closed.");
        dispatchEvent(REWARDED_CLOSED);
        // Lifts a block set by a deactivation during the video, so that ads can be requested
        // again.
        showAds = true;
        log("Preloading next reward");
        rewardedVideoAd->load(_rewardId);
    });
    on(ad::LEFT_APPLICATION, "rewardLeave", [this](rt::Event&) {
        log("Leave Application.");
        dispatchEvent(LEAVE_APPLICATION);
        log("preloading next reward");
        rewardedVideoAd->load(_rewardId);
    });
}

// Shows a video that is already loaded and never starts a load itself; loading happens at
// construction and after a video closes or the user leaves the app. The quiet period after
// activation has its own length here, and these shows do not count towards the interstitial limit.
void AdMobAsV3::showRewardAd() {
    if (!showAds) return;
    if (!sdk_->isRewardedVideoSupported()) {
        log("Reward Ad not supported");
        dispatchEvent(FAILED_LOAD);
        return;
    }
    if (rewardedVideoAd && rewardedVideoAd->isLoaded() && showAds &&
        now() - timerLastActivate > ACTIVATE_TIME_DELAY_REWARD) {
        log("Show Reward Ad");
        rewardedVideoAd->show();
        return;
    }
    dispatchEvent(FAILED_LOAD);
    log("The rewarded video is not yet preloaded!");
}

}  // namespace shell
