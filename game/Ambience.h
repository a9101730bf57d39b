#pragma once
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Clip;
class DisplayObject;
class Stage;
}  // namespace rt

namespace game {

class GameRoot;

// What moves on each screen while the player looks, and the marks and confirmations that
// answer a touch: clips of motion drawn over host nodes (their Presentation), so nothing
// the game's scripts or the dump read changes. Without motion, the marks stay and a
// confirmation shows still.
class Ambience {
  public:
    Ambience(GameRoot& root, rt::Stage& stage, bool reduceMotion);
    ~Ambience();
    // Once a frame, after the stage's tick.
    void frame();

  private:
    struct Shown {
        std::weak_ptr<rt::DisplayObject> host;
        std::shared_ptr<rt::Clip> clip;
        bool once = false;  // taken away after its last frame (or a second, held still)
        int framesLeft = 0;
    };
    void step();
    // Loops over their hosts while the hosts show; the rest are taken off.
    void loops();
    void show(rt::DisplayObject& host, const std::string& symbol, bool once);
    void clear(Shown& s);
    void breathe(const std::shared_ptr<rt::DisplayObject>& play);
    void landing();
    void celebrate();
    void selection();
    void chosenMarks();
    void confirm(bool saved);
    void sound(const char* name);

    GameRoot& root_;
    rt::Stage& stage_;
    bool reduceMotion_;
    std::vector<Shown> shown_;
    std::weak_ptr<rt::DisplayObject> breathing_, haloed_, lastCreated_;
    std::vector<std::weak_ptr<rt::DisplayObject>> marked_;
    int frames_ = 0, landAt_ = -1, lastScreen_ = 0;
};

}  // namespace game
