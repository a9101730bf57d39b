/*
 * Runs one modal dialog with two forms: a leave question raised by the Back or Menu key, and a
 * resume prompt raised when the app is deactivated. Both triggers go through putOnTop, which puts
 * the clip on the stage, and then through the display method of their form. Joining and leaving
 * the stage drive the rest: onAdded shows and centres the dialog and onRemoved hides it, with the
 * host's ad banner switched the opposite way.
 */
#include "shell/LeaveUi.h"

#include <cmath>

#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"

namespace shell {

std::shared_ptr<LeaveUi> LeaveUi::create(rt::Platform& platform, rt::Stage& stage, LeaveUiHost host,
                                         int width, int height) {
    auto ui = std::make_shared<LeaveUi>(platform, stage, std::move(host));
    platform.library.bind(*ui, "LeaveUi");
    // construct looks up the forms and their buttons among the clip's children, so it comes after
    // the binding to the library scene.
    ui->init();
    ui->construct(width, height);
    return ui;
}

LeaveUi::LeaveUi(rt::Platform& platform, rt::Stage& stage, LeaveUiHost host)
    : platform_(platform), _stage(stage), _mc(std::move(host)), backdrop_(stage) {
    setName("leaveui");
}

LeaveUi::~LeaveUi() {
    // These three listeners sit on the platform's app, not on the dialog, so they have to be taken
    // off by hand.
    rt::AppEvents& app = platform_.app;
    app.removeEventListener(rt::events::KEY_DOWN, this, &LeaveUi::onKey);
    app.removeEventListener(rt::events::DEACTIVATE, this, &LeaveUi::onDeactivate);
    app.removeEventListener(rt::events::EXITING, this, &LeaveUi::onExiting);
}

void LeaveUi::construct(int width, int height) {
    const double stageW = _stage.stageWidth();
    // A missing side follows from the design ratio, and with both missing the width is 90% of the
    // stage. A stage 1000 wide gives 900 by 900 * 765 / 1269 = 542. The product comes first
    // because 765 / 1269 alone is 0 in integers.
    if (width == 0 && height == 0) {
        width = static_cast<int>(stageW * 0.9);
        height = width * kDesignHeight / kDesignWidth;
    } else if (height == 0) {
        height = width * kDesignHeight / kDesignWidth;
    } else if (width == 0) {
        width = kDesignWidth * height / kDesignHeight;
    }
    _widthRatio = static_cast<double>(width) / kDesignWidth;
    _heightRatio = static_cast<double>(height) / kDesignHeight;
    _uiWidth = width;
    _uiHeight = height;
    _stageWidth = stageW;
    _stageHeight = _stage.stageHeight();

    leave_ui = need<rt::Clip>("leave_ui");
    resume_ui = need<rt::Clip>("resume_ui");
    // The forms are drawn at the design size, so their scale is the dialog's ratio.
    for (auto* form : {leave_ui.get(), resume_ui.get()}) {
        form->setScaleX(_widthRatio);
        form->setScaleY(_heightRatio);
    }
    rt::AppEvents& app = platform_.app;
    app.addEventListener(rt::events::KEY_DOWN, rt::listener(this, &LeaveUi::onKey));
    app.addEventListener(rt::events::DEACTIVATE, rt::listener(this, &LeaveUi::onDeactivate));
    app.addEventListener(rt::events::EXITING, rt::listener(this, &LeaveUi::onExiting));
    setVisible(false);
    addEventListener(rt::events::ADDED_TO_STAGE, rt::listener(this, &LeaveUi::onAdded));
    addEventListener(rt::events::REMOVED_FROM_STAGE, rt::listener(this, &LeaveUi::onRemoved));

    auto* yes = leave_ui->need<rt::Clip>("leaveui_yes").get();
    auto* no = leave_ui->need<rt::Clip>("leaveui_no").get();
    yes->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &LeaveUi::leave));
    no->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &LeaveUi::close));
    resume_ui->addEventListener(rt::events::CLICK, rt::listener(this, &LeaveUi::resume));
}

nlohmann::json LeaveUi::state() const {
    // Stays null while the dialog is off its parent, whatever the forms' own visibility says.
    nlohmann::json form = nullptr;
    if (parent() && leave_ui->visible()) form = "leave";
    if (parent() && resume_ui->visible()) form = "resume";
    return {{"resumeOn", resumeOn}, {"visible", visible() && parent() != nullptr}, {"form", form}};
}

void LeaveUi::onKey(rt::Event& e) {
    switch (static_cast<rt::KeyboardEvent&>(e).key) {
        case rt::Key::Back:
            // Back would close the app; the dialog asks first.
            e.preventDefault();
            putOnTop();
            displayLeave();
            break;
        case rt::Key::Menu:
            putOnTop();
            displayLeave();
            break;
        case rt::Key::Search:
            break;
        default:
            _mc.activateSound(false);
            break;
    }
}

void LeaveUi::onDeactivate() {
    bool* preloader = _mc.preloaderActive ? _mc.preloaderActive() : nullptr;
    bool* outside = _mc.chartBoostInterstitial ? _mc.chartBoostInterstitial() : nullptr;
    // The host hands out pointers to its own flags so that one can be cleared below. If either is
    // lacking, neither the sound nor the dialog changes.
    if (!preloader || !outside) return;
    if (!*preloader && !*outside) {
        if (_mc.activateSound) _mc.activateSound(false);
        putOnTop();
        displayResume();
    }
    // An ad or a promotion sent the player out: this deactivation uses the flag up.
    if (*outside) *outside = false;
}

void LeaveUi::onExiting() {
    _mc.activateSound(false);
}

void LeaveUi::onAdded() {
    setVisible(true);
    // Centres with the stage size read in construct: a 900 by 542 dialog on a 1000 by 600 stage
    // lands at 50, 29.
    setPosition((_stageWidth - _uiWidth) / 2, (_stageHeight - _uiHeight) / 2);
    if (_mc.showPromotionBanner)
        _mc.showPromotionBanner(*this, {.x = 230 * _widthRatio,
                                        .y = 459 * _heightRatio,
                                        .width = 800 * _widthRatio,
                                        .height = 270 * _heightRatio,
                                        .containerX = 64 * _widthRatio,
                                        .containerY = 12 * _heightRatio,
                                        .containerWidth = 724 * _widthRatio,
                                        .containerHeight = 248 * _heightRatio,
                                        .thumbSize = 235 * _widthRatio});
    if (_mc.adBannerVisible) _mc.adBannerVisible(false);
}

void LeaveUi::onRemoved() {
    setVisible(false);
    if (_mc.adBannerVisible) _mc.adBannerVisible(true);
}

void LeaveUi::putOnTop() {
    _stage.addChild(shared_from_this());
    // The backdrop takes its parent and child index from the dialog, so the dialog has to be on
    // the stage first. It is placed anew each time because adding the dialog again can change its
    // index.
    backdrop_.under(*this);
}

void LeaveUi::displayLeave() {
    // Sent before the switch, so listeners still find the previous form and the old resumeOn.
    dispatchEvent(EVENT_LEAVE_OPEN);
    leave_ui->setVisible(true);
    resume_ui->setVisible(false);
    resumeOn = false;
}

void LeaveUi::displayResume() {
    dispatchEvent(EVENT_RESUME_OPEN);
    leave_ui->setVisible(false);
    resume_ui->setVisible(true);
    resumeOn = true;
}

void LeaveUi::leave() {
    // Exiting notifies every listener (the music stops), then the loop ends.
    platform_.app.exit();
}

void LeaveUi::close() {
    // Removal sets off onRemoved and the backdrop's own listener, so neither needs a call here.
    if (parent()) parent()->removeChild(this);
    resumeOn = false;
}

void LeaveUi::resume() {
    // Listeners hear of the closing while the dialog is still up and resumeOn is unchanged. The
    // sound that onDeactivate turned off comes back last, after the dialog has gone.
    dispatchEvent(EVENT_RESUME_CLOSE);
    resume_ui->setVisible(false);
    if (parent()) parent()->removeChild(this);
    resumeOn = false;
    if (_mc.activateSound) _mc.activateSound(true);
}

}  // namespace shell
