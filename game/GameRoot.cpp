/*
 * Holds what the screens share: the hookup of the seven frame scripts, the starting slot contents,
 * and helpers for music, clicks, random numbers and the more-games view. The music toggle is
 * itself a clip, and its frame 1 means sound is on; both sound helpers read it at the moment of
 * the call.
 */
#include "game/GameRoot.h"

#include <cmath>

#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "runtime/media/SoundSystem.h"

namespace game {

// Components are kept by reference, so the caller's table must outlive the scene.
GameRoot::GameRoot(const Components& components, rt::Platform& platform)
    : components_(components), platform_(platform) {
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(2, [this] { frame2(); });
    addFrameScript(3, [this] { frame3(); });
    addFrameScript(4, [this] { frame4(); });
    addFrameScript(5, [this] { frame5(); });
    addFrameScript(6, [this] { frame6(); });
    addFrameScript(7, [this] { frame7(); });
}

const GameRoot::SlotArrays& GameRoot::initialSlotArrays() {
    // Element 0 is the number of slots and the zeros after it are the slots: {6, 0, 0, 0, 0, 0, 0}
    // has six.
    static const SlotArrays arrays = {{{4, 0, 0, 0, 0},
                                       {4, 0, 0, 0, 0},
                                       {6, 0, 0, 0, 0, 0, 0},
                                       {4, 0, 0, 0, 0},
                                       {3, 0, 0, 0},
                                       {3, 0, 0, 0},
                                       {3, 0, 0, 0},
                                       {3, 0, 0, 0}}};
    return arrays;
}

GameRoot* gameRootOf(const rt::DisplayObject& node) {
    // The cast gives null both for a node without a root and for one under another kind of root.
    return dynamic_cast<GameRoot*>(node.root());
}

void GameRoot::btnLinkHandler(rt::Event* e) {
    if (e) e->stopPropagation();
    if (adMob) adMob->setVisibility(false);
    if (components_.showMoreGames) components_.showMoreGames(*this, *this);
}

rt::Listener GameRoot::moreGamesListener() {
    return rt::listener(this, "btnLinkHandler", [this](rt::Event& e) { btnLinkHandler(&e); });
}

void GameRoot::activateSound(bool on) {
    if (currentFrame() == 1 || !myChannel) return;
    rt::SoundSystem& sound = platform().sound;
    if (!on) {
        sound.stopAll();
        return;
    }
    auto music = music_mc();
    // The restart begins the track at position 0, so stopping everything first keeps two copies
    // from playing together.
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
    // Both ends are included and max must not be below min. For 1 to 3, a draw of 0.5 gives
    // floor(1.5) + 1 = 2, and 0.99 gives floor(2.97) + 1 = 3.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    return static_cast<int>(std::floor(unit(random_) * (max - min + 1))) + min;
}

}  // namespace game
