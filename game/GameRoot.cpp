#include "game/GameRoot.h"

#include <charconv>
#include <cmath>

#include "localization/TranslateClass.h"
#include "runtime/app/Platform.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/media/SoundSystem.h"
#include "runtime/time/TweenManager.h"

namespace game {
namespace {
constexpr const char* kMusic = "bg_sound";
constexpr const char* kClick = "btnSound";
constexpr int kMusicLoops = 9999;
}  // namespace

GameRoot::GameRoot(const Components& components) : components_(components) {
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(2, [this] { frame2(); });
    addFrameScript(3, [this] { frame3(); });
    addFrameScript(4, [this] { frame4(); });
    addFrameScript(5, [this] { frame5(); });
    addFrameScript(6, [this] { frame6(); });
    addFrameScript(7, [this] { frame7(); });
    personArray = initialSlotArrays();
}

const std::array<std::vector<int>, 8>& GameRoot::initialSlotArrays() {
    static const std::array<std::vector<int>, 8> arrays = {{{4, 0, 0, 0, 0},
                                                            {4, 0, 0, 0, 0},
                                                            {6, 0, 0, 0, 0, 0, 0},
                                                            {4, 0, 0, 0, 0},
                                                            {3, 0, 0, 0},
                                                            {3, 0, 0, 0},
                                                            {3, 0, 0, 0},
                                                            {3, 0, 0, 0}}};
    return arrays;
}

rt::Platform& GameRoot::platform() const {
    rt::Stage* s = stage();
    if (!s) throw std::runtime_error("the root scene is not on the stage");
    return s->platform();
}

GameRoot* gameRootOf(const rt::DisplayObject& node) {
    return dynamic_cast<GameRoot*>(node.root());
}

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
        LOC = components_.makeCatalogue(st);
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
            const AdUnitIds ids{p.settings.get("admob.android.banner"),
                                p.settings.get("admob.android.interstitial"),
                                p.settings.get("admob.ios.banner"),
                                p.settings.get("admob.ios.interstitial")};
            adMob =
                components_.makeAdManager(st, ids, st.stageWidth(), st.stageHeight(), false, false);
        }
    } else if (adMob->isSupported()) {
        adMob->destroyAd();
    }
    if (initOrbivanta == 0) {
        initOrbivanta = 1;
        if (components_.initPromotion)
            components_.initPromotion(*this, p.settings.get("promo.gameKey"));
    }
    if (components_.subscribePromotionEvents) components_.subscribePromotionEvents(*this);
    OrbiVantaOutClick = false;
    if (adSupported() && !ratingPrompt && components_.makeRatingPrompt) {
        countPlay = 0;
        const bool ios = p.device.isIOS();
        ratingPrompt =
            components_.makeRatingPrompt(*this, ios ? "" : p.settings.get("rating.storeId"));
        if (ratingPrompt && ios) ratingPrompt->enableInlineStoreView();
    }
    chartboostSoundOff = false;
    chartBoostInterstitial = false;
    if (components_.startSecondNetwork) components_.startSecondNetwork(*this);
    st.setAlign(rt::StageAlign::TopLeft);
    st.setScaleMode(rt::ScaleMode::ExactFit);
    st.setDisplayState(rt::DisplayState::FullScreenInteractive);
    stop();
    if (!leaveui && components_.makeLeaveUi) leaveui = components_.makeLeaveUi(st, *this);
    if (components_.hidePrivacyPanel) components_.hidePrivacyPanel();

    totalFrameToLoad = frameLoaded = percentage = 0;
    delaycount = randomNumber(4, 4);
    preloaderActive = true;
    interstialSkip = 1;
    need<rt::TextField>("Loader_txt")->setText("");
    need<rt::Clip>("loadbar")->need("bar")->setScaleX(0);
    addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &GameRoot::progressing));
}

void GameRoot::progressing() {
    try {
        totalFrameToLoad = static_cast<double>(stage()->frameRate()) * delaycount;
        frameLoaded += 1;
        percentage = frameLoaded / totalFrameToLoad;
        const int whole = static_cast<int>(std::floor(percentage * 100 + 1e-9));
        need<rt::TextField>("Loader_txt")->setText(std::to_string(whole) + "%");
        need<rt::Clip>("loadbar")->need("bar")->setScaleX(percentage);
        if (whole >= 100) {
            removeEventListener(rt::events::ENTER_FRAME, this, &GameRoot::progressing);
            intervalWaitLoadGame =
                platform().loop.timers().setInterval(1000, [this] { doLoadGame(); });
        }
    } catch (const std::exception&) {
        // The preloader never stops the game over a missing piece of its art.
    }
}

void GameRoot::doLoadGame() {
    if (interstialSkip == 0) return;
    preloaderActive = false;
    platform().loop.timers().clear(intervalWaitLoadGame);
    play();
}

// Frame 2: title screen.
void GameRoot::frame2() {
    if (adSupported() && ratingPrompt) {
        if (ratingPrompt->areRatingConditionsMet() && !ratingPrompt->didRateCurrentVersion())
            ratingPrompt->showRatingDialog();
        ratingPrompt->incrementEventCounter();
    }
    countPlay += 1;
    stop();
    personSelectFlag = 1;
    if (!asasas) {
        sf = true;
        mymp3 = kMusic;
        myChannel = platform().sound.play(mymp3, 0, kMusicLoops);
        asasas = 1;
    }
    volumeSize = 1;
    addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &GameRoot::doLaterC));
    buildGlow();
    personArray = initialSlotArrays();
    zFlag = 1;
    zjArr.clear();
}

void GameRoot::buildGlow() {
    color = 16776960;
    Alpha = 100;
    blurX = blurY = 15;
    strength = 2;
    quality = 3;
    inner = knockout = false;
    filterArray = {rt::GlowFilter{color, Alpha, blurX, blurY, strength, quality, inner, knockout}};
    filterclear.clear();
}

void GameRoot::doLaterC() {
    if (!child("detectMcC")) return;
    removeEventListener(rt::events::ENTER_FRAME, this, &GameRoot::doLaterC);
    initC();
}

void GameRoot::doLaterA() {
    if (!child("detectMcA")) return;
    removeEventListener(rt::events::ENTER_FRAME, this, &GameRoot::doLaterA);
    initA();
}

void GameRoot::doLater2() {
    if (!child("detect2Mc")) return;
    removeEventListener(rt::events::ENTER_FRAME, this, &GameRoot::doLater2);
    init2();
}

void GameRoot::initC() {
    auto music = need<rt::Clip>("music_mc");
    music->addEventListener(rt::events::CLICK, rt::listener(this, &GameRoot::mouseClick));
    music->gotoAndStop(sf ? 1 : 2);
    music->setMouseChildren(false);
    music->setButtonMode(true);

    auto panel = need("bt_mc");
    panel->setY(-200);
    platform().loop.tweens().start({panel,
                                    1,
                                    [w = std::weak_ptr(panel)](double v) {
                                        if (auto p = w.lock()) p->setY(v);
                                    },
                                    -200,
                                    328,
                                    1000,
                                    0,
                                    rt::Ease::ExpoOut,
                                    {}});

    need("play_btn")
        ->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &GameRoot::playGame));
    need("more_btn")->addEventListener(rt::events::MOUSE_DOWN, moreGamesListener());
}

void GameRoot::playGame(rt::Event&) {
    if (!adSupported()) {
        goTwoEvt();
        return;
    }
    adMob->destroyAd();
    adMob->addEventListener(AdManager::SCREEN_DISMISSED, rt::listener(this, &GameRoot::goTwoEvt));
    adMob->addEventListener(AdManager::FAILED_LOAD, rt::listener(this, &GameRoot::goTwoEvt));
    activateSound(false);
    preloaderActive = true;
    adMob->showInterstitialAd(true);
}

void GameRoot::goTwoEvt() {
    if (adSupported() &&
        adMob->hasListener(AdManager::SCREEN_DISMISSED, this, &GameRoot::goTwoEvt)) {
        activateSound(true);
        preloaderActive = false;
        adMob->removeEventListener(AdManager::SCREEN_DISMISSED, this, &GameRoot::goTwoEvt);
        adMob->removeEventListener(AdManager::FAILED_LOAD, this, &GameRoot::goTwoEvt);
    }
    try {
        nextFrame();
    } catch (const std::exception&) {
    }
}

void GameRoot::btnLinkHandler(rt::Event* e) {
    if (e) e->stopPropagation();
    if (adMob) adMob->setVisibility(false);
    if (components_.showMoreGames) components_.showMoreGames(*this, *this);
}

rt::Listener GameRoot::moreGamesListener() {
    return rt::listener(this, "btnLinkHandler", [this](rt::Event& e) { btnLinkHandler(&e); });
}

void GameRoot::mouseClick(rt::Event&) {
    if (myChannel) {
        sf = !sf;
        volumeSize = sf ? 1 : 0;
        myChannel->setVolume(volumeSize, 0);
    }
    if (auto music = music_mc()) music->gotoAndStop(sf ? 1 : 2);
}

void GameRoot::activateSound(bool on) {
    if (currentFrame() == 1 || !myChannel) return;
    rt::SoundSystem& sound = platform().sound;
    if (!on) {
        sound.stopAll();
        return;
    }
    auto music = music_mc();
    if (music && music->currentFrame() == 1) {
        sound.stopAll();
        myChannel = sound.play(mymp3, 0, kMusicLoops);
    }
}

void GameRoot::playClick() {
    auto music = music_mc();
    if (!snd.empty() && music && music->currentFrame() == 1) platform().sound.play(snd, 0, 1);
}

int GameRoot::randomNumber(int min, int max) {
    return randRange(min, max);
}

int GameRoot::randRange(int min, int max) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    return static_cast<int>(std::floor(unit(random_) * (max - min + 1))) + min;
}

// Frame 3: room choice.
void GameRoot::frame3() {
    stop();
    need<rt::Clip>("aaa_mc")->gotoAndPlay(2);
}

// Frame 4: decoration screen.
void GameRoot::frame4() {
    stop();
    snd = kClick;
    addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &GameRoot::doLaterA));
}

void GameRoot::initA() {
    // Only the chosen room shows; its slots and palettes are wired by the room subsystem.
    auto rooms = need<rt::Clip>("save_mc");
    for (int k = 1; k <= 8; ++k)
        rooms->need("person_mc" + std::to_string(k))->setVisible(k == personSelectFlag);
    need("show_btn")
        ->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &GameRoot::showGame));
    need("more_btn")->addEventListener(rt::events::MOUSE_DOWN, moreGamesListener());
}

void GameRoot::showGame(rt::Event&) {
    try {
        need<rt::Clip>("zc_mc")->gotoAndPlay(2);
    } catch (const std::exception&) {
    }
}

// Frame 5: show screen.
void GameRoot::frame5() {
    addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &GameRoot::doLater2));
    if (adSupported() && components_.showScreenAds) components_.showScreenAds(*this);
}

void GameRoot::init2() {
    // click_mc1 suggests another room: a frame from the chosen room's range, never its own.
    static constexpr int kSuggestion[8][2] = {{2, 6}, {3, 6}, {1, 2}, {1, 3},
                                              {1, 4}, {1, 5}, {1, 6}, {1, 7}};
    const auto& range = kSuggestion[std::clamp(personSelectFlag, 1, 8) - 1];
    need<rt::Clip>("click_mc1")->gotoAndStop(randRange(range[0], range[1]));
    for (int i = 1; i <= 3; ++i) {
        auto c = need<rt::Clip>("click_mc" + std::to_string(i));
        c->setMouseChildren(false);
        c->setMouseEnabled(true);
        c->setButtonMode(true);
        c->addEventListener(
            rt::events::MOUSE_OVER,
            rt::listener(c.get(), "glowOn", [this, w = std::weak_ptr(c)](rt::Event&) {
                if (auto n = w.lock()) n->setFilters(filterArray);
            }));
        c->addEventListener(
            rt::events::MOUSE_OUT,
            rt::listener(c.get(), "glowOff", [this, w = std::weak_ptr(c)](rt::Event&) {
                if (auto n = w.lock()) n->setFilters(filterclear);
            }));
        c->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &GameRoot::clickFjHandler));
    }
}

void GameRoot::clickFjHandler(rt::Event&) {
    try {
        need<rt::Clip>("aa_mc")->gotoAndPlay(2);
    } catch (const std::exception&) {
    }
}

void GameRoot::replayGame(rt::Event&) {
    try {
        need("btn_mc")->setVisible(false);
        gotoAndStop("nullFrame1");
    } catch (const std::exception&) {
    }
}

// Frame 6 only passes on; frame 7 starts the replay transition.
void GameRoot::frame6() {
    gotoAndStop("aaa");
}

void GameRoot::frame7() {
    need<rt::Clip>("zc_mc1")->gotoAndPlay(2);
}

}  // namespace game
