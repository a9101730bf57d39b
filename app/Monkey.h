#pragma once
#include <functional>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {
class DisplayObject;
}

namespace app {

class GameApp;
class ScenarioRunner;

// Random play from a seed: pointer presses, drags and hovers at random places and on random
// visible nodes, keys, trips to the background, language picks. Every action is a scenario
// line run through the runner, so a run's script replays it exactly.
class Monkey {
  public:
    // Every line is also written to `record` as it runs, so a crash leaves its script.
    Monkey(GameApp& app, ScenarioRunner& runner, unsigned seed, std::ostream* record = nullptr);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Tours every screen, room and language first (within kTourFrames), then acts at random
    // until `frames` frames have run or the app exits; `progress` hears the frame count
    // after each line that ran frames. Throws what a line throws.
    void run(long frames, const std::function<void(long frame)>& progress = {});
    // From wherever the run left the game: clear what covers the screens, find the title
    // and press Play. Empty when the room choice came up, else what stood in the way.
    std::string reachPlay();

    // A first visit makes what a screen keeps (its rasters, masks, texts): the tour makes
    // those before a memory baseline taken at frame 1000.
    static constexpr long kTourFrames = 900;

    // The lines run so far, when none are recorded to a stream.
    const std::vector<std::string>& script() const { return script_; }
    long lines() const { return lines_; }
    long frames() const { return frames_; }

  private:
    void tour();
    void act();
    // Ads and dialogs over the screens, and lines that take them away.
    bool covered() const;
    void clearCovers();
    // Presses on toward the next screen (title, room choice, decoration, show, title); true
    // when the press found its button.
    bool pressOn(int room);
    void wentOut() { outside_ = true; }
    void cameBack() { outside_ = false; }
    void exec(const std::string& line);
    void keep(const std::string& line);
    void ticks(int n);
    void tap(rt::Point p, bool release);
    void hold(rt::Point p);
    void drag(rt::Point from);
    // Opens the language picker; the names of the languages it lists.
    std::vector<std::string> openLanguages();
    void pickLanguage();
    void pickEveryLanguage();
    bool tryLine(const std::string& line);
    rt::Point randomPlace();
    // A visible node on the stage that a press reaches, interactive ones more often.
    bool randomNode(rt::Point& aim);
    // The leave dialog's Yes ends the app, which would end the run as well.
    bool endsTheApp(rt::Point p) const;
    int between(int lo, int hi);

    GameApp& app_;
    ScenarioRunner& runner_;
    std::mt19937 random_;
    std::ostream* record_;
    std::vector<std::string> script_;
    long lines_ = 0;
    long frames_ = 0;
    long limit_ = 0;
    bool away_ = false;
    // The app is in the background, sent there by a line or by an ad.
    bool outside_ = false;
    std::function<void(long)> progress_;
};

}  // namespace app
