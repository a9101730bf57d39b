#include <algorithm>

#include "game/GameRoot.h"
#include "game/RoomRules.h"
#include "runtime/app/Platform.h"
#include "runtime/events/InputEvents.h"
#include "runtime/sdk/PhotoAlbum.h"
#include "runtime/sdk/PrintService.h"
#include "runtime/util/Guard.h"

namespace game {
namespace {
// The room picture: 1280 x 768 around the origin of save_mc.
constexpr rt::Rect kPictureRegion{-640, -384, 1280, 768};
constexpr const char* kPictureName = "Nestorine.jpg";
}  // namespace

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
    const RoomRules& rules = roomRules(personSelectFlag);
    need<rt::Clip>("click_mc1")->gotoAndStop(randRange(rules.suggestFrom, rules.suggestTo));
    for (int i = 1; i <= 3; ++i) {
        auto c = need<rt::Clip>("click_mc" + std::to_string(i));
        c->setMouseChildren(false);
        c->setMouseEnabled(true);
        c->setButtonMode(true);
        c->addEventListener(rt::events::MOUSE_OVER, rt::listener(this, &GameRoot::mouseOverFun));
        c->addEventListener(rt::events::MOUSE_OUT, rt::listener(this, &GameRoot::mouseOutFun));
        c->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &GameRoot::clickFjHandler));
    }
    resetp7();
    // The room is looked at here, not changed: a drag still going on ends now.
    endDrag();
    auto picture = need<rt::Clip>("save_mc");
    picture->setMouseEnabled(false);
    picture->setMouseChildren(false);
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

void GameRoot::printStage(rt::Event&) {
    auto picture = need<rt::Clip>("save_mc");
    picture->setVisible(true);
    // No printer, a declined or failed job: the picture is restored below all the same.
    rt::ignoreFailure([&] {
        const double w = picture->width(), h = picture->height();
        picture->setScaleX(1);
        picture->setScaleY(1);
        // The fit divides by the picture's size: an empty picture prints nothing.
        rt::PrintService* service = platform().printing;
        if (w > 0 && h > 0 && service) {
            auto job = service->newJob();
            if (job->start()) {
                const double fit = std::min(job->pageWidth() / w, job->pageHeight() / h);
                picture->setScaleX(fit);
                picture->setScaleY(fit);
                job->addPage(*picture, kPictureRegion, true);
                job->send();
                if (pictureOut) pictureOut(false);
            }
        }
    });
    picture->setScaleX(1);
    picture->setScaleY(1);
    picture->setVisible(true);
}

void GameRoot::saveToAlbum(rt::Event&) {
    auto picture = need<rt::Clip>("save_mc");
    if (rt::PhotoAlbum* album = platform().photoAlbum)
        if (!album->save(*picture, kPictureRegion, kPictureName).empty() && pictureOut)
            pictureOut(true);
}

}  // namespace game
