/*
 * Holds back a way out of the app until a button has been held for the full time. The link opener
 * calls ask with a continuation, which is kept while the card is on the stage. A press on the
 * button starts the clock, tick moves the ring with it and runs the continuation once the time is
 * full. Success and cancelling both go through end, which drops the continuation and takes the
 * card and its listeners away.
 */
#include "shell/ParentalGate.h"

#include <algorithm>
#include <cmath>

#include "runtime/app/Platform.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"

namespace shell {

std::shared_ptr<ParentalGate> ParentalGate::install(rt::Platform& platform, rt::Stage& stage) {
    auto gate = std::make_shared<ParentalGate>(platform, stage);
    std::weak_ptr<ParentalGate> weak = gate;
    platform.links.setLeaveCheck({.ask =
                                      [weak](std::function<void()> pass) {
                                          // The caller has to keep the returned pointer: once the
                                          // gate is gone, pass is dropped without being run and
                                          // the way out stays shut.
                                          if (auto g = weak.lock()) g->ask(std::move(pass));
                                      },
                                  .showing =
                                      [weak] {
                                          auto g = weak.lock();
                                          return g && g->showing();
                                      }});
    return gate;
}

ParentalGate::ParentalGate(rt::Platform& platform, rt::Stage& stage)
    : platform_(platform), stage_(stage) {
    view_ = platform.library.create("ParentalGateMc");
    if (!view_) throw std::runtime_error("the library has no parental gate");
    view_->setName("parentalGate");
    ring_ = view_->need<rt::Clip>("ring");
    hold_ = view_->need<rt::Clip>("gate_hold");
    close_ = view_->need<rt::Clip>("gate_close");
    dim_ = view_->need<rt::Clip>("dim");
    ring_->setMouseEnabled(false);
    for (auto* button : {hold_.get(), close_.get()}) {
        button->setButtonMode(true);
        button->setMouseChildren(false);
    }
    view_->addEventListener(rt::events::MOUSE_DOWN, rt::listener(this, &ParentalGate::onDown));
}

ParentalGate::~ParentalGate() {
    stage_.removeEventListener(rt::events::MOUSE_UP, this, &ParentalGate::onRelease);
    stage_.removeEventListener(rt::events::ENTER_FRAME, this, &ParentalGate::tick);
    platform_.app.removeEventListener(rt::events::KEY_DOWN, this, &ParentalGate::onKey);
}

bool ParentalGate::showing() const {
    return view_->parent() != nullptr;
}

void ParentalGate::ask(std::function<void()> pass) {
    if (showing()) return;
    pass_ = std::move(pass);
    heldSince_.reset();
    ring_->gotoAndStop(1);
    stage_.addChild(view_);
    platform_.app.addEventListener(rt::events::KEY_DOWN, rt::listener(this, &ParentalGate::onKey),
                                   kKeyPriority);
}

void ParentalGate::onDown(rt::Event& e) {
    e.stopPropagation();
    // Walks from the pressed object up to the card's root, and the first known part decides. A
    // press elsewhere on the card matches none and changes nothing.
    for (auto* n = dynamic_cast<rt::DisplayObject*>(e.target()); n && n != view_.get();
         n = n->parent()) {
        if (n == hold_.get()) {
            heldSince_ = platform_.loop.clock().now();
            // Listens on the stage, so letting go counts even when the pointer has left the
            // button.
            stage_.addEventListener(rt::events::MOUSE_UP,
                                    rt::listener(this, &ParentalGate::onRelease));
            stage_.addEventListener(rt::events::ENTER_FRAME,
                                    rt::listener(this, &ParentalGate::tick));
            return;
        }
        if (n == close_.get() || n == dim_.get()) return end();
    }
}

void ParentalGate::tick() {
    if (!heldSince_) return;
    const double held = platform_.loop.clock().now() - *heldSince_;
    const int steps = ring_->totalFrames() - 1;
    // Frame 1 is the empty ring. With 61 frames there are 60 steps, so 1500 ms gives step 30 and
    // frame 31. The clamp holds the last frame when a tick comes late, as 3200 ms would give step
    // 64.
    ring_->gotoAndStop(1 +
                       std::clamp(static_cast<int>(std::floor(held / kHoldMs * steps)), 0, steps));
    if (held < kHoldMs) return;
    // end clears pass_, so the continuation is moved out first. It runs after end so that the gate
    // is already down and can be asked again from inside it.
    auto pass = std::move(pass_);
    end();
    if (pass) pass();
}

// Let go before the ring is full: the check failed.
void ParentalGate::onRelease() {
    if (heldSince_) end();
}

void ParentalGate::onKey(rt::Event& e) {
    const rt::Key key = static_cast<rt::KeyboardEvent&>(e).key;
    if (key != rt::Key::Back && key != rt::Key::Menu) return;
    // Keeps Back from closing the app, and keeps listeners further down the order, such as
    // LeaveUi::onKey, from opening their dialog on the same press.
    e.preventDefault();
    e.stopImmediatePropagation();
    end();
}

void ParentalGate::end() {
    pass_ = nullptr;
    heldSince_.reset();
    // The two stage listeners exist only after a press on the button, so a cancel without one
    // finds nothing to remove here.
    stage_.removeEventListener(rt::events::MOUSE_UP, this, &ParentalGate::onRelease);
    stage_.removeEventListener(rt::events::ENTER_FRAME, this, &ParentalGate::tick);
    platform_.app.removeEventListener(rt::events::KEY_DOWN, this, &ParentalGate::onKey);
    if (auto* p = view_->parent()) p->removeChild(view_.get());
}

}  // namespace shell
