#include "runtime/display/PressFeedback.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/time/Loop.h"

namespace rt {
namespace {

// A node covering this much of the stage is a backdrop or a wall, not a button.
constexpr double kMaxShare = 0.25;

bool contains(const DisplayObject* outer, const DisplayObject* n) {
    for (; n; n = n->parent())
        if (n == outer) return true;
    return false;
}

double easeOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return 1 - (1 - t) * (1 - t);
}

// Back out: a little past the rest size, then settles.
double springOut(double t) {
    t = std::clamp(t, 0.0, 1.0) - 1;
    constexpr double k = 1.70158;
    return 1 + t * t * ((k + 1) * t + k);
}

}  // namespace

DisplayObject* PressFeedback::pressable(DisplayObject* hit) const {
    for (DisplayObject* n = hit; n && n != &stage_; n = n->parent()) {
        if (n->parent() == &stage_) return nullptr;  // a screen or a dialog as a whole
        // A button may act on down, on release over it, or on the click.
        if (!n->hasEventListener(events::MOUSE_DOWN) && !n->hasEventListener(events::MOUSE_UP) &&
            !n->hasEventListener(events::CLICK))
            continue;
        const Rect b = n->stageBounds();
        if (b.w * b.h > kMaxShare * stage_.stageWidth() * stage_.stageHeight()) return nullptr;
        return n;
    }
    return nullptr;
}

void PressFeedback::show(DisplayObject& n, double squash, std::uint32_t tint) {
    n.editLook([&](Presentation& p) {
        if (squash != 1 && p.squash == 1) {
            const Rect b = n.localBounds();
            p.pivot = {b.x + b.w / 2, b.y + b.h / 2};
        }
        p.squash = squash, p.tint = tint;
    });
}

void PressFeedback::clearPressed() {
    if (auto p = pressed_.lock()) show(*p, 1, 0);
    pressed_.reset();
}

void PressFeedback::clearHover() {
    if (auto h = hovered_.lock(); h && h != pressed_.lock())
        show(*h, h->look() ? h->look()->squash : 1, 0);
    hovered_.reset();
}

void PressFeedback::enter(Phase phase, double nowMs) {
    phase_ = phase, phaseAt_ = nowMs, from_ = squash_;
}

void PressFeedback::down(DisplayObject* hit, double nowMs) {
    DisplayObject* n = pressable(hit);
    clearHover();
    if (pressed_.lock().get() != n) clearPressed();
    if (!n) return;
    pressed_ = n->shared_from_this();
    released_ = false;
    squash_ = n->look() ? n->look()->squash : 1;
    enter(Phase::Down, nowMs);
    show(*n, squash_, kPressTint);
}

void PressFeedback::over(DisplayObject* hit, bool buttonDown) {
    auto p = pressed_.lock();
    if (p && !released_) {
        // Slid off the node, the press lets go; back on it, it presses again.
        const Phase want = hit && contains(p.get(), hit) ? Phase::Down : Phase::Back;
        if (want != phase_) enter(want, stage_.loop().clock().now());
        return;
    }
    DisplayObject* n = buttonDown ? nullptr : pressable(hit);
    // A node with a hover look of its own (the game's glow) keeps just that.
    if (n && n->hasEventListener(events::MOUSE_OVER)) n = nullptr;
    if (hovered_.lock().get() == n) return;
    clearHover();
    if (!n || n == p.get()) return;
    hovered_ = n->shared_from_this();
    show(*n, n->look() ? n->look()->squash : 1, kHoverTint);
}

void PressFeedback::up(double nowMs) {
    if (pressed_.expired() || released_) return;
    released_ = true;
    // A quick tap still shows its whole press before it springs back.
    upAt_ = phase_ == Phase::Down ? std::max(nowMs, phaseAt_ + kDownMs) : nowMs;
}

void PressFeedback::tick(double nowMs) {
    auto p = pressed_.lock();
    if (!p) return;
    if (p->stage() != &stage_) return clearPressed();
    if (released_ && phase_ == Phase::Down && nowMs >= upAt_) enter(Phase::Back, upAt_);
    const double t = nowMs - phaseAt_;
    if (phase_ == Phase::Down) {
        squash_ = from_ + (kSquash - from_) * easeOut(t / kDownMs);
    } else {
        if (released_ && t >= kBackMs) return clearPressed();
        squash_ = from_ + (1 - from_) * springOut(t / kBackMs);
    }
    show(*p, reduceMotion_ ? 1 : squash_, phase_ == Phase::Down ? kPressTint : 0);
}

void PressFeedback::leaving(DisplayObject* node) {
    if (auto p = pressed_.lock(); p && contains(node, p.get())) clearPressed();
    if (auto h = hovered_.lock(); h && contains(node, h.get())) clearHover();
}

}  // namespace rt
