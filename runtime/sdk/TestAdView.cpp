/*
 * Builds the full-screen test ad from plain boxes and labels, and keeps it above the rest of the
 * stage. The constructor lays out a centred card and wires two click paths, one for the close
 * button and one for the remaining area, to the callbacks set by the owner. After showOn, a frame
 * listener raises the view whenever something else has been put above it. The owner ends it with
 * takeAway, which also empties the owner's handle.
 */
#include "runtime/sdk/TestAdView.h"

#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/sdk/AdSimulation.h"

namespace rt::sdk {
namespace {
constexpr std::uint32_t kBackdrop = 0x1E2230, kCard = 0xFFFFFF, kBadge = 0xF4B400, kInk = 0x202124,
                        kMuted = 0x5F6368, kAction = 0x1A73E8;

std::shared_ptr<Graphic> box(double x, double y, double w, double h, std::uint32_t rgb,
                             double a = 1) {
    return std::make_shared<Graphic>(Rect{x, y, w, h}, rgb, a);
}
}  // namespace

std::shared_ptr<DisplayObject> sdkLabel(const std::string& text, double x, double y, double w,
                                        double h, int size, std::uint32_t color) {
    auto tf = std::make_shared<TextField>(w, h);
    TextFormat f;
    f.size = size;
    f.bold = true;
    f.color = color;
    f.align = TextAlign::Center;
    tf->setFormat(f);
    tf->setText(text);
    tf->setSelectable(false);
    // Labels take no mouse input of their own, so they do not get in the way of presses on the ad
    // or the close button.
    tf->setMouseEnabled(false);
    tf->setPosition(x, y);
    return tf;
}

TestAdView::TestAdView(double w, double h, const std::string& network,
                       const RequestConfiguration& request) {
    setName("testAd");
    setButtonMode(true);
    addChild(box(0, 0, w, h, kBackdrop));
    // The card takes a share of the screen up to a fixed limit. On 1024 by 768 it is 634.88 wide
    // (62%) and 540 high, as 72% would be 552.96; its corner is then at 194.56, 114.
    const double cw = std::min(w * 0.62, 760.0), ch = std::min(h * 0.72, 540.0);
    const double cx = (w - cw) / 2, cy = (h - ch) / 2;
    addChild(box(cx, cy, cw, ch, kCard));
    addChild(box(cx, cy, cw, 64, kBadge));
    addChild(sdkLabel("TEST AD", cx, cy + 10, cw, 48, 32, kInk));
    addChild(sdkLabel("Simulated interstitial", cx, cy + 110, cw, 50, 34, kInk));
    addChild(sdkLabel(network, cx + 20, cy + 172, cw - 40, 36, 20, kMuted));
    addChild(sdkLabel("No real ad was requested.", cx, cy + 230, cw, 40, 22, kMuted));
    // Where the advertiser's picture would be.
    addChild(box(cx + 80, cy + 290, cw - 160, ch - 290 - 140, 0xE8EAED));
    addChild(sdkLabel("Advertiser artwork", cx + 80, cy + 330, cw - 160, 36, 22, 0x9AA0A6));
    const double bw = 300, bh = 70;
    // Placed from the card's bottom edge: at height 540 the button starts 420 below the card's
    // top, 20 below the end of the artwork box, which spans 290 to 400.
    addChild(box(cx + (cw - bw) / 2, cy + ch - bh - 50, bw, bh, kAction));
    addChild(
        sdkLabel("Open advertiser", cx + (cw - bw) / 2, cy + ch - bh - 37, bw, 44, 24, 0xFFFFFF));

    const std::string smallPrint = std::string("Child-directed treatment: ") +
                                   (request.childDirected ? "yes" : "no") +
                                   "   \u00B7   Max content rating: " + request.maxContentRating;
    auto print = sdkLabel(smallPrint, cx, cy + ch - 40, cw, 28, 16, kMuted);
    print->setName("adSmallPrint");
    addChild(print);

    // The close button sits in its own container so its press is not a click on the ad.
    auto close = std::make_shared<Container>();
    close->setName("closeAd");
    close->setButtonMode(true);
    close->addChild(box(0, 0, 64, 64, 0x000000, 0.55));
    close->addChild(sdkLabel("X", 0, 8, 64, 48, 30, 0xFFFFFF));
    // The button is 64 wide, so this leaves a margin of 20 to the right edge, equal to the one
    // above.
    close->setPosition(w - 84, 20);
    addChild(close);
    close->addEventListener(events::CLICK, listener(this, "close", [this](Event& e) {
                                // Without this the click would travel up to the view's own
                                // listener and count as a click on the ad too.
                                e.stopPropagation();
                                // The callback is copied before the call because it may release
                                // the last reference to this view, which would destroy onClose
                                // while it is running. The click listener below does the same.
                                if (auto fn = onClose) fn();
                            }));
    addEventListener(events::CLICK, listener(this, "click", [this](Event&) {
                         if (auto fn = onClick) fn();
                     }));
}

TestAdView::~TestAdView() = default;

void TestAdView::showOn(Stage& stage) {
    // shared_from_this needs the view to be owned by a shared_ptr already, so it cannot be shown
    // from its constructor or as a plain local object.
    stage.addChild(shared_from_this());
    addEventListener(events::ENTER_FRAME, listener(this, "top", [this](Event&) { keepOnTop(); }));
}

void TestAdView::remove() {
    // Does nothing when the view has no parent, so removing it twice is harmless.
    if (auto* p = parent()) p->removeChild(this);
}

bool takeAway(std::shared_ptr<TestAdView>& view) {
    if (!view) return false;
    // The handle is emptied before the view leaves the stage, so a repeated call returns false.
    // The local reference keeps the view alive until remove has finished.
    auto gone = std::move(view);
    gone->remove();
    return true;
}

void TestAdView::keepOnTop() {
    if (holdBack && holdBack()) return;
    auto* p = parent();
    // Reorders only when needed: with 5 children the top index is 4, and a view already there is
    // left alone on each frame.
    if (p && p->getChildIndex(this) != p->numChildren() - 1)
        p->setChildIndex(this, p->numChildren() - 1);
}

}  // namespace rt::sdk
