#include "game/GameRoot.h"
#include "runtime/events/InputEvents.h"
#include "runtime/util/Guard.h"

namespace game {
namespace {
constexpr const char* kClick = "btnSound";
}  // namespace

// Frame 4: decoration screen.
void GameRoot::frame4() {
    stop();
    snd = kClick;
    addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &GameRoot::doLaterA));
}

void GameRoot::doLaterA() {
    if (!child("detectMcA")) return;
    removeEventListener(rt::events::ENTER_FRAME, this, &GameRoot::doLaterA);
    initA();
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
    rt::ignoreFailure([&] { need<rt::Clip>("zc_mc")->gotoAndPlay(2); });
}

}  // namespace game
