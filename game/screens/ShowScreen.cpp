#include <algorithm>

#include "game/GameRoot.h"
#include "runtime/events/InputEvents.h"
#include "runtime/util/Guard.h"

namespace game {

// Frame 5: show screen.
void GameRoot::frame5() {
    addEventListener(rt::events::ENTER_FRAME, rt::listener(this, &GameRoot::doLater2));
    if (adSupported() && components_.showScreenAds) components_.showScreenAds(*this);
}

void GameRoot::doLater2() {
    if (!child("detect2Mc")) return;
    removeEventListener(rt::events::ENTER_FRAME, this, &GameRoot::doLater2);
    init2();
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
    rt::ignoreFailure([&] { need<rt::Clip>("aa_mc")->gotoAndPlay(2); });
}

void GameRoot::replayGame(rt::Event&) {
    rt::ignoreFailure([&] {
        need("btn_mc")->setVisible(false);
        gotoAndStop("nullFrame1");
    });
}

}  // namespace game
