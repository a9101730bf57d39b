#include "game/GameRoot.h"

namespace game {

// Frame 6 only passes on; frame 7 starts the replay transition.
void GameRoot::frame6() {
    gotoAndStop("aaa");
}

void GameRoot::frame7() {
    need<rt::Clip>("zc_mc1")->gotoAndPlay(2);
}

}  // namespace game
