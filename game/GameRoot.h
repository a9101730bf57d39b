#pragma once
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "game/Components.h"
#include "runtime/display/Clip.h"
#include "runtime/display/GlowFilter.h"
#include "runtime/time/TimerManager.h"

namespace rt {
class Event;
class SoundChannel;
class TextField;
struct Platform;
}  // namespace rt

namespace game {

using LocTextFn = std::function<void(rt::TextField& tf, const std::string& dicKey, int maxLine,
                                     bool setY, const std::string& toCase, bool toCenter)>;

// The outermost scene: seven scripted frames (preloader, title, room choice, decoration,
// show, two pass-through frames) and the whole game state in public fields.
class GameRoot : public rt::Clip {
  public:
    explicit GameRoot(const Components& components);

    // Long-lived components, each created once on frame 1.
    std::shared_ptr<loc::TranslateClass> LOC;
    LocTextFn locTx;
    std::shared_ptr<AdManager> adMob;
    int initOrbivanta = 0;
    bool OrbiVantaOutClick = false;
    std::shared_ptr<RatingPromptApi> ratingPrompt;
    int countPlay = 0;
    std::shared_ptr<void> chartBoost;
    bool chartboostSoundOff = false;
    bool chartBoostInterstitial = false;
    std::shared_ptr<LeaveDialog> leaveui;

    // Preloader.
    double totalFrameToLoad = 0, frameLoaded = 0, percentage = 0;
    int delaycount = 4;
    bool preloaderActive = false;
    int interstialSkip = 0;
    rt::TimerId intervalWaitLoadGame = 0;

    // Room choice and music.
    int personSelectFlag = 1;
    bool sf = false;
    double volumeSize = 1;
    std::string mymp3;  // the background music asset, once created
    std::shared_ptr<rt::SoundChannel> myChannel;
    int asasas = 0;
    std::string snd;  // the click sound asset, from the decoration screen on

    // Glow highlight.
    std::uint32_t color = 0;
    double Alpha = 0, blurX = 0, blurY = 0, strength = 0;
    int quality = 0;
    bool inner = false, knockout = false;
    rt::FilterList filterArray, filterclear;

    // Slot arrays of the eight rooms (count in element 0) and the layer list.
    std::array<std::vector<int>, 8> personArray;
    int zFlag = 1;
    std::vector<std::shared_ptr<rt::Clip>> zjArr;
    std::shared_ptr<rt::Clip> aa, xz;

    // Editor children the scripts use; null when absent on the current frame.
    std::shared_ptr<rt::Clip> music_mc() const { return child<rt::Clip>("music_mc"); }
    std::shared_ptr<rt::Clip> save_mc() const { return child<rt::Clip>("save_mc"); }

    void activateSound(bool on);
    void playGame(rt::Event& e);
    void goTwoEvt();
    void btnLinkHandler(rt::Event* e);
    // btnLinkHandler as a pointer listener, with one identity wherever it is bound.
    rt::Listener moreGamesListener();
    void mouseClick(rt::Event& e);
    void initC();
    void doLaterC();
    void doLaterA();
    void doLater2();
    void initA();
    void init2();
    void showGame(rt::Event& e);
    void clickFjHandler(rt::Event& e);
    void progressing();
    void doLoadGame();
    void replayGame(rt::Event& e);
    int randomNumber(int min = 0, int max = 1);
    int randRange(int min, int max);

    // Plays the click sound while the music toggle is on.
    void playClick();
    bool adSupported() const { return adMob && adMob->isSupported(); }
    // Every public field under its own name, for scenario dumps.
    nlohmann::json fieldsJson() const;
    static const std::array<std::vector<int>, 8>& initialSlotArrays();

  private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();
    void frame7();
    void buildGlow();
    rt::Platform& platform() const;

    const Components& components_;
    std::mt19937 random_;
    bool seeded_ = false;
};

// The root scene of whatever holds the node, or null.
GameRoot* gameRootOf(const rt::DisplayObject& node);

}  // namespace game
