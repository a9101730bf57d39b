/*
 * Stands in for the promotion banner and passes its own size and shape to `promo::OrbiVanta`.
 * Joining the display for the first time lays the banner out and files the placeholder under its
 * parent's name; leaving the display hides the banner.
 */
#include "game/Orbivanta.h"

#include <cmath>

#include "promo/OrbiVanta.h"
#include "promo/PromoClips.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/util/DebugLog.h"

namespace game {

Orbivanta::Orbivanta() {
    addEventListener(rt::events::ADDED_TO_STAGE, rt::listener(this, &Orbivanta::onAdded));
}

// Only its first time on the display places the banner; later, `show` lays it out again.
void Orbivanta::onAdded() {
    if (placed_) return;
    placed_ = true;
    addEventListener(rt::events::REMOVED_FROM_STAGE, rt::listener(this, &Orbivanta::onRemoved));
    layOut();
    // Keyed by the parent's name, so `getInstance` expects the parent node, not the placeholder.
    // The weak pointer lets a dropped placeholder expire, and the lookup then returns null.
    if (parent())
        instances[parent()->name()] = std::static_pointer_cast<Orbivanta>(shared_from_this());
}

void Orbivanta::onRemoved() {
    hide();
}

void Orbivanta::layOut() {
    auto btn = need("orbivanta_btn");
    // The drawn size must be read before the scale is reset, or the stretch given in the editor
    // would be lost.
    const double w = width(), h = height();
    setScaleX(1);
    setScaleY(1);
    btn->setWidth(w);
    btn->setHeight(h);
    btn->setVisible(false);
    // A square counts as vertical.
    type = w > h ? "horizontal" : "vertical";
    const bool hz = type == "horizontal";
    // Scales the reference layout to the real size: 400 by 135 is horizontal with both factors
    // 0.5, so the content box becomes 32, 6, 362, 124 and the last value 117, rounded down from
    // 117.5.
    const double sx = btn->width() / (hz ? h_b_w : v_b_w);
    const double sy = btn->height() / (hz ? h_b_h : v_b_h);
    if (!promo::OrbiVanta::inited) return;
    promo::OrbiVanta::show(
        type, 0, 0, w, h, *this, std::floor((hz ? h_c_x : v_c_x) * sx),
        std::floor((hz ? h_c_y : v_c_y) * sy), std::floor((hz ? h_c_w : v_c_w) * sx),
        std::floor((hz ? h_c_h : v_c_h) * sy), std::floor((hz ? h_t_s : v_t_s) * sy));
}

void Orbivanta::show() {
    layOut();
}

void Orbivanta::hide() {
    try {
        // A failure here is swallowed so that it cannot interrupt the removal that triggered it.
        if (promo::OrbiVanta::attached()) promo::OrbiVanta::hide();
    } catch (const std::exception&) {
    }
}

std::shared_ptr<Orbivanta> Orbivanta::getInstance(const rt::DisplayObject& node) {
    auto it = instances.find(node.name());
    return it == instances.end() ? nullptr : it->second.lock();
}

void Orbivanta::setVisible(bool visible) {
    rt::trace(std::string("[orbivanta] set visible ") + (visible ? "true" : "false"));
    rt::Clip::setVisible(visible);
}

void registerPromotionPlaceholder(rt::Library& library) {
    library.registerClass("Orbivanta", [] { return std::make_shared<Orbivanta>(); });
    promo::registerPromoClips(library);
}

}  // namespace game
