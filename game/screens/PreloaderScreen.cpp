#include <charconv>
#include <cmath>

#include "game/GameRoot.h"
#include "localization/TranslateClass.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/util/Guard.h"

namespace game {

// Frame 1: every long-lived component once, then the preloader.
void GameRoot::frame1() {
    rt::Platform& p = platform();
    rt::Stage& st = *stage();
    if (!seeded_) {
        const std::string seed = p.settings.get("randomSeed");
        unsigned value = 0;
        const auto [end, err] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
        const bool given = !seed.empty() && err == std::errc() && end == seed.data() + seed.size();
        random_.seed(given ? value : std::random_device{}());
        seeded_ = true;
    }

    if (!LOC && components_.makeCatalogue) {
        LOC = components_.makeCatalogue(p);
        if (LOC) {
            auto cat = LOC;
            locTx = [cat](rt::TextField& tf, const std::string& key, int maxLine, bool setY,
                          const std::string& toCase, bool toCenter) {
                cat->locText(tf, key, maxLine, setY, toCase, toCenter);
            };
        }
    }
    if (!adMob) {
        if (components_.makeAdManager) {
            adMob = components_.makeAdManager(
                st, p,
                {.units = {.androidBanner = p.settings.get("admob.android.banner"),
                           .androidInterstitial = p.settings.get("admob.android.interstitial"),
                           .iosBanner = p.settings.get("admob.ios.banner"),
                           .iosInterstitial = p.settings.get("admob.ios.interstitial")},
                 .width = st.stageWidth(),
                 .height = st.stageHeight()});
        }
    } else if (adMob->isSupported()) {
        adMob->destroyAd();
    }
    if (initOrbivanta == 0) {
        initOrbivanta = 1;
        if (components_.initPromotion)
            components_.initPromotion(*this, p, p.settings.get("promo.gameKey"));
    }
    if (components_.subscribePromotionEvents) components_.subscribePromotionEvents(*this);
    OrbiVantaOutClick = false;
    if (adSupported() && !ratingPrompt && components_.makeRatingPrompt) {
        countPlay = 0;
        const bool ios = p.device.isIOS();
        // The iOS prompt gets the empty store identifier, elsewhere none at all.
        ratingPrompt = components_.makeRatingPrompt(
            *this, ios ? std::optional<std::string>("") : std::nullopt);
        if (ratingPrompt && ios) ratingPrompt->enableInlineStoreView();
    }
    chartboostSoundOff = false;
    chartBoostInterstitial = false;
    if (components_.startSecondNetwork) components_.startSecondNetwork(*this);
    // Every backend draws the stage over its whole output, each axis scaled on its own, so
    // exact fit and full screen need no setting; the alignment stays the stage's.
    st.setAlign(rt::StageAlign::TopLeft);
    stop();
    if (!leaveui && components_.makeLeaveUi) leaveui = components_.makeLeaveUi(st, *this);
    if (components_.hidePrivacyPanel) components_.hidePrivacyPanel(*this);

    totalFrameToLoad = frameLoaded = percentage = 0;
    delaycount = randomNumber(4, 4);
    preloaderActive = true;
    interstialSkip = 1;
    need<rt::TextField>("Loader_txt")->setText("");
    need<rt::Clip>("loadbar")->need("bar")->setScaleX(0);
    addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &GameRoot::progressing));
}

void GameRoot::progressing() {
    // The preloader never stops the game over a missing piece of its art.
    rt::ignoreFailure([&] {
        // With a delaycount of 4 and 30 frames per second the target is 120 frames, about four
        // seconds, and the 60th frame gives 0.5. The rate is read on each frame, so a change of it
        // moves the target.
        totalFrameToLoad = static_cast<double>(stage()->frameRate()) * delaycount;
        frameLoaded += 1;
        percentage = frameLoaded / totalFrameToLoad;
        // The small addend makes up for rounding below a whole number: 0.29 * 100 comes out just
        // under 29 in floating point and would otherwise show as 28%.
        const int whole = static_cast<int>(std::floor(percentage * 100 + 1e-9));
        need<rt::TextField>("Loader_txt")->setText(std::to_string(whole) + "%");
        need<rt::Clip>("loadbar")->need("bar")->setScaleX(percentage);
        // The frames after the first fit the language names the title's picker shows, one
        // a frame: the first frame shows the preloader as soon as it can.
        if (LOC && frameLoaded > 1) LOC->fitWaitingArea();
        if (whole >= 100) {
            // The listener goes before the interval starts. Left in place, it would start another
            // interval on each further frame and overwrite the only stored id.
            removeEventListener(rt::events::ENTER_FRAME, this, &GameRoot::progressing);
            intervalWaitLoadGame =
                platform().loop.timers().setInterval(1000, [this] { doLoadGame(); });
        }
    });
}

void GameRoot::doLoadGame() {
    // Returning here leaves the interval running, so the check is repeated a second later.
    if (interstialSkip == 0) return;
    preloaderActive = false;
    // The interval repeats by itself; uncleared, it would call play() again every second, even on
    // later screens that have stopped.
    platform().loop.timers().clear(intervalWaitLoadGame);
    play();
}

}  // namespace game
