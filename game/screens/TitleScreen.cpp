/*
 * Runs the title screen: it starts the music, resets the round's choices, wires the buttons and
 * leads on to the next frame. Wiring waits in doLaterC until detectMcC exists. Pressing play
 * either advances at once or shows an interstitial first, and goTwoEvt is the exit of both paths.
 * The SCREEN_DISMISSED listener doubles as the mark that an ad is pending, while sf holds the
 * sound choice across visits.
 */
#include "game/GameRoot.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "runtime/media/SoundSystem.h"
#include "runtime/time/TweenManager.h"
#include "runtime/util/Guard.h"

namespace game {

// Frame 2: title screen.
void GameRoot::frame2() {
    // The conditions are tested before this visit is added to the event counter, so the visit can
    // only count towards a later check.
    if (adSupported() && ratingPrompt) {
        if (ratingPrompt->areRatingConditionsMet() && !ratingPrompt->didRateCurrentVersion())
            ratingPrompt->showRatingDialog();
        ratingPrompt->incrementEventCounter();
    }
    countPlay += 1;
    stop();
    personSelectFlag = 1;
    // asasas marks the music as started. On a return to the title the running channel and the
    // player's choice in sf stay untouched, and no second track starts over the first.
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

// The parameters are assigned first because the filter is built from the fields. filterArray ends
// up with exactly one glow and filterclear with none.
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

// Polls once per frame until the marker child is there. The listener is removed before initC runs,
// so the buttons are wired once per visit.
void GameRoot::doLaterC() {
    if (!child("detectMcC")) return;
    removeEventListener(rt::events::ENTER_FRAME, this, &GameRoot::doLaterC);
    initC();
}

void GameRoot::initC() {
    auto music = need<rt::Clip>("music_mc");
    music->addEventListener(rt::events::CLICK, rt::listener(this, &GameRoot::mouseClick));
    // Frame 1 of the clip stands for sound on and frame 2 for off, so a player who comes back
    // muted sees the right icon.
    music->gotoAndStop(sf ? 1 : 2);
    music->setMouseChildren(false);
    music->setButtonMode(true);

    auto panel = need("bt_mc");
    // Puts the panel at the tween's start value right away, so it isn't seen elsewhere before the
    // first tween step.
    panel->setY(-200);
    platform().loop.tweens().start({.target = panel,
                                    .property = rt::TweenProperty::Y,
                                    .apply =
                                        [w = std::weak_ptr(panel)](double v) {
                                            // The callback holds only a weak pointer: it doesn't
                                            // keep the panel alive itself, and a step after the
                                            // panel is gone does nothing.
                                            if (auto p = w.lock()) p->setY(v);
                                        },
                                    .from = -200,
                                    .to = 328,
                                    .durationMs = 1000,
                                    .ease = rt::Ease::ExpoOut});

    need("play_btn")
        ->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &GameRoot::playGame));
    need("more_btn")->addEventListener(rt::events::MOUSE_DOWN, moreGamesListener());
}

void GameRoot::playGame(rt::Event&) {
    // Where no ad may show now the manager would answer nothing at all: go on at once.
    if (!adSupported() || !adMob->adsAllowed()) {
        goTwoEvt();
        return;
    }
    // A press while the loading screen or the interstitial is up asks for nothing more.
    if (adMob->hasListener(AdManager::SCREEN_DISMISSED, this, &GameRoot::goTwoEvt)) return;
    adMob->destroyAd();
    // Dismissal and failed loading both lead to goTwoEvt, so the game goes on either way. The
    // listeners are added before the ad is requested, so an answer given during that call isn't
    // missed.
    adMob->addEventListener(AdManager::SCREEN_DISMISSED, rt::listener(this, &GameRoot::goTwoEvt));
    adMob->addEventListener(AdManager::FAILED_LOAD, rt::listener(this, &GameRoot::goTwoEvt));
    activateSound(false);
    preloaderActive = true;
    adMob->showInterstitialAd(true);
}

void GameRoot::goTwoEvt() {
    // playGame also calls this directly when no ad may show. The listener tells the cases apart:
    // sound and preloaderActive are restored only if the ad path changed them. Removing both
    // listeners keeps a second ad event from skipping another frame.
    if (adSupported() &&
        adMob->hasListener(AdManager::SCREEN_DISMISSED, this, &GameRoot::goTwoEvt)) {
        activateSound(true);
        preloaderActive = false;
        adMob->removeEventListener(AdManager::SCREEN_DISMISSED, this, &GameRoot::goTwoEvt);
        adMob->removeEventListener(AdManager::FAILED_LOAD, this, &GameRoot::goTwoEvt);
    }
    rt::ignoreFailure([&] { nextFrame(); });
}

void GameRoot::mouseClick(rt::Event&) {
    // Without a channel the choice in sf stays as it is, and the icon is merely redrawn from it.
    if (myChannel) {
        sf = !sf;
        volumeSize = sf ? 1 : 0;
        myChannel->setVolume(volumeSize, 0);
        // An ad or a dialog may have stopped the music meanwhile: on means playing.
        if (sf && !myChannel->playing()) myChannel = platform().sound.play(mymp3, 0, kMusicLoops);
    }
    if (auto music = music_mc()) music->gotoAndStop(sf ? 1 : 2);
}

}  // namespace game
