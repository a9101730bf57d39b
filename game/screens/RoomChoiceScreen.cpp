#include "game/GameRoot.h"

namespace game {

// Frame 3: room choice.
void GameRoot::frame3() {
    stop();
    need<rt::Clip>("aaa_mc")->gotoAndPlay(2);
}

}  // namespace game
