/*
 * Draws motion clips, a halo and chosen-item marks over nodes of the root scene by editing their
 * Presentation. Each frame, step() compares the current screen and the root's fields with what was
 * shown before, adds overlays that are due and takes off those no longer wanted. Motion clips sit
 * in shown_ beside a weak pointer to their host: loops() decides how long a loop stays, and step()
 * ends the one-shots. Print and save confirmations arrive through the root's pictureOut callback
 * and join the same list.
 */
#include "game/Ambience.h"

#include <cmath>
#include <numbers>

#include "game/GameRoot.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/library/Library.h"
#include "runtime/media/SoundSystem.h"
#include "runtime/render/Drawing.h"
#include "runtime/util/Guard.h"

namespace game {
namespace {

constexpr int kTitle = 2, kRoomChoice = 3, kDecoration = 4, kShow = 5;
// A decoration springs into place; the sparkle comes as it arrives.
constexpr int kLandingDelay = 8;
constexpr int kStillConfirmFrames = 30;
constexpr double kBreathMs = 2600, kBreathAmount = 0.025;
// The chosen item's mark, in stage units, at the item's top right corner.
constexpr double kMarkSize = 30;
// A soft white outline around the selected decoration.
const rt::GlowFilter kHalo{0xFFFFFF, 0.95, 10, 10, 3, 2, false, false};

rt::Point centreOf(const rt::DisplayObject& n) {
    const rt::Rect b = n.localBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
}

// The first shown child of c that draws one of the drawings named with this prefix.
std::shared_ptr<rt::DisplayObject> drawingChild(const rt::Container& c, const std::string& prefix) {
    for (const auto& k : c.children()) {
        if (!k->visible() || k->kind() != rt::NodeKind::Graphic) continue;
        const auto& d = static_cast<const rt::Graphic&>(*k).drawing();
        if (d && d->id().rfind(prefix, 0) == 0) return k;
    }
    return nullptr;
}

template <class F>
void eachNode(rt::DisplayObject& n, F&& f) {
    f(n);
    if (n.kind() == rt::NodeKind::Container)
        for (const auto& k : static_cast<rt::Container&>(n).children()) eachNode(*k, f);
}

}  // namespace

Ambience::Ambience(GameRoot& root, rt::Stage& stage, bool reduceMotion)
    : root_(root), stage_(stage), reduceMotion_(reduceMotion) {
    // The callback captures this, so the destructor has to take it off again. That write goes
    // through root_, so the root must outlive this object.
    root_.pictureOut = [this](bool saved) { confirm(saved); };
}

Ambience::~Ambience() {
    root_.pictureOut = nullptr;
}

void Ambience::sound(const char* name) {
    auto music = root_.music_mc();
    if (music && music->currentFrame() == 1) root_.platform().sound.play(name, 0, 1);
}

void Ambience::show(rt::DisplayObject& host, const std::string& symbol, bool once) {
    auto clip = root_.platform().library.create(symbol);
    if (!clip) return;
    host.editLook([&](rt::Presentation& p) { p.over = clip; });
    shown_.push_back({host.weak_from_this(), clip, once, 0});
}

// If another overlay has since replaced this clip on the host, that one is left alone. The entry
// stays in shown_ with an empty clip, so callers can clear while iterating; a later erase_if drops
// it.
void Ambience::clear(Shown& s) {
    if (auto h = s.host.lock(); h && h->look() && h->look()->over == s.clip)
        h->editLook([](rt::Presentation& p) { p.over = nullptr; });
    s.clip.reset();
}

void Ambience::frame() {
    // Looks only: a scene missing what it expects shows no motion, and the game goes on.
    rt::ignoreFailure([&] { step(); });
}

void Ambience::step() {
    ++frames_;
    const int screen = root_.currentFrame();
    if (!reduceMotion_) {
        loops();
        landing();
        if (screen == kShow && lastScreen_ != kShow) celebrate();
    }
    // Stored after the test above, so celebrate() runs on entering the show screen and not on each
    // frame spent there.
    lastScreen_ = screen;
    selection();
    chosenMarks();
    // One-shot clips go after their last frame; held still, after a second.
    for (auto& s : shown_) {
        if (!s.clip || !s.once) continue;
        // A stopped clip does not advance to its last frame, so it counts framesLeft down instead:
        // set to 30, it goes on the thirtieth step.
        const bool done = s.clip->isPlaying() ? s.clip->currentFrame() >= s.clip->totalFrames()
                                              : --s.framesLeft <= 0;
        if (done || s.host.expired()) clear(s);
    }
    std::erase_if(shown_, [](const Shown& s) { return !s.clip; });
}

void Ambience::loops() {
    const int screen = root_.currentFrame();
    // Each screen's motion and the node it is drawn over.
    std::vector<std::pair<std::shared_ptr<rt::DisplayObject>, std::string>> want;
    auto play = screen == kTitle ? root_.child("play_btn") : nullptr;
    breathe(play);
    if (screen == kTitle) want.emplace_back(drawingChild(root_, "title_bg"), "TitleMotion");
    if (screen == kRoomChoice)
        want.emplace_back(drawingChild(root_, "choice_bg"), "RoomChoiceMotion");
    if (screen == kDecoration || screen == kShow)
        if (auto view = root_.roomView())
            want.emplace_back(drawingChild(*view, "roomwindow_"), "WindowLight");
    if (auto loading = stage_.getChildByName("loadingAd"); loading && loading->visible())
        want.emplace_back(loading, "LoadingMotion");
    for (auto& s : shown_) {
        if (s.once || !s.clip) continue;
        auto h = s.host.lock();
        // A loop stays only while the same host wants the same symbol; a host that no longer
        // exists fails the lock.
        const bool kept = h && std::any_of(want.begin(), want.end(), [&](const auto& w) {
                              return w.first == h && w.second == s.clip->className();
                          });
        if (!kept) clear(s);
    }
    for (const auto& wanted : want) {
        // Named, not bound: clang 14 lambdas cannot capture a structured binding.
        const auto& host = wanted.first;
        const auto& symbol = wanted.second;
        if (!host) continue;
        const bool there = std::any_of(shown_.begin(), shown_.end(), [&](const Shown& s) {
            return s.clip && !s.once && s.host.lock() == host;
        });
        if (there) continue;
        show(*host, symbol, false);
        // The window's light is drawn in a 100-unit box fitted to the window.
        if (symbol == "WindowLight") {
            // The smaller side sets the scale, so the box fits inside, centred across and level
            // with the top: a 300 by 200 window gives k = 2 and an x offset of 50.
            const rt::Rect b = host->localBounds();
            const double k = std::min(b.w, b.h) / 100;
            shown_.back().clip->setPosition(b.x + (b.w - 100 * k) / 2, b.y);
            shown_.back().clip->setScaleX(k);
            shown_.back().clip->setScaleY(k);
        }
    }
}

void Ambience::breathe(const std::shared_ptr<rt::DisplayObject>& play) {
    auto before = breathing_.lock();
    if (before && before != play) before->editLook([](rt::Presentation& p) { p.breath = 1; });
    breathing_ = play;
    if (!play) return;
    const double t = stage_.loop().clock().now();
    // The scale swings between 0.975 and 1.025, reaching 1.025 at t = 650 ms, a quarter of the
    // period. Using the clock keeps the pace independent of the frame rate.
    const double b = 1 + kBreathAmount * std::sin(2 * std::numbers::pi * t / kBreathMs);
    const rt::Point c = centreOf(*play);
    play->editLook([&](rt::Presentation& p) { p.breath = b, p.pivot = c; });
}

// A new decoration is noticed by root_.aa differing from the one seen last frame. First seen on
// frame 100, it sparkles on 108; if another appears on 104, landAt_ moves to 112 and the first
// gets no sparkle.
void Ambience::landing() {
    auto made = root_.aa;
    if (made && made != lastCreated_.lock() && root_.currentFrame() == kDecoration)
        landAt_ = frames_ + kLandingDelay;
    lastCreated_ = made;
    if (frames_ != landAt_ || !made || !made->stage()) return;
    show(*made, "LandingSparkle", true);
    sound("fxSparkle");
}

void Ambience::celebrate() {
    auto picture = root_.save_mc();
    if (!picture) return;
    show(*picture, "ShowCelebration", true);
    sound("fxCheer");
}

void Ambience::confirm(bool saved) {
    auto host = root_.child(saved ? "save_holder" : "btn_mc");
    if (!host) return;
    for (auto& s : shown_)
        if (s.host.lock() == host) clear(s);
    std::erase_if(shown_, [](const Shown& s) { return !s.clip; });
    show(*host, saved ? "SaveConfirm" : "PrintConfirm", true);
    auto& clip = *shown_.back().clip;
    // A stopped clip takes the countdown branch in step(), so framesLeft has to be set here: left
    // at 0, it would be cleared on the very next step.
    if (reduceMotion_) {
        // Still: everything at rest, then gone.
        clip.gotoAndStop(clip.totalFrames() - 8);
        shown_.back().framesLeft = kStillConfirmFrames;
    }
    sound("fxConfirm");
}

void Ambience::selection() {
    std::shared_ptr<rt::DisplayObject> want;
    // The halo needs a visible child in the p10 toolbar layer as well as xz on the stage, so
    // hiding the toolbar removes it.
    if (root_.currentFrame() == kDecoration && root_.xz && root_.xz->stage())
        if (auto view = root_.roomView())
            if (auto tools = view->child<rt::Container>("p10"))
                for (const auto& k : tools->children())
                    if (k->visible()) want = root_.xz;
    auto before = haloed_.lock();
    if (before == want) return;
    if (before) before->editLook([](rt::Presentation& p) { p.halo.reset(); });
    if (want) want->editLook([](rt::Presentation& p) { p.halo = kHalo; });
    haloed_ = want;
}

void Ambience::chosenMarks() {
    std::vector<std::shared_ptr<rt::DisplayObject>> want;
    const int room = root_.personSelectFlag;
    if (root_.currentFrame() == kDecoration && room >= 1 && room <= 8) {
        auto holder = root_.child<rt::Clip>("wp_mc" + std::to_string(room));
        const auto& slots = root_.personArray[room - 1];
        if (holder && holder->visible() && holder->currentFrame() < holder->totalFrames())
            eachNode(*holder, [&](rt::DisplayObject& n) {
                // armSlotItems() sets these tags: m is the slot and n the item number. An item
                // with m = 2 and n = 5 is marked while slot 2 of this room holds 5.
                const auto m = n.tag("m"), k = n.tag("n");
                if (m && k && *m >= 1 && *m < static_cast<int>(slots.size()) && slots[*m] == *k)
                    want.push_back(n.shared_from_this());
            });
    }
    for (auto& w : marked_) {
        auto n = w.lock();
        if (n && std::find(want.begin(), want.end(), n) == want.end())
            n->editLook([](rt::Presentation& p) { p.over = nullptr; });
    }
    marked_.clear();
    for (const auto& n : want) {
        marked_.push_back(n);
        // An item that already carries an overlay keeps it; otherwise a new mark would be created
        // every frame.
        if (n->look() && n->look()->over) continue;
        auto mark = root_.platform().library.create("ChosenMark");
        if (!mark) continue;
        const rt::Rect b = n->localBounds();
        // Dividing by the item's scale on stage keeps the mark the same size everywhere: at
        // onStage = 0.5, k is 0.625 / 0.5 = 1.25 and the inset of 8 becomes 16 local units. The
        // lower limits prevent division by zero.
        const double onStage = n->stageBounds().w / std::max(b.w, 1.0);
        const double k = kMarkSize / 48 / std::max(onStage, 1e-6);
        mark->setPosition(b.x + b.w - 8 / std::max(onStage, 1e-6),
                          b.y + 8 / std::max(onStage, 1e-6));
        mark->setScaleX(k);
        mark->setScaleY(k);
        n->editLook([&](rt::Presentation& p) { p.over = mark; });
    }
}

}  // namespace game
