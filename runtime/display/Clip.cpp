/*
 * Plays a symbol's timeline by keeping the clip's children in step with the current frame. Every
 * frame change goes through enterFrame, which adds, moves or removes placed children, then runs
 * the scripts of that frame. Scripts and child set-up can move the clip again while this is going
 * on, so an entry counter tells an outer call that it has been overtaken. The symbol must be bound
 * before the first frame is entered, as children are built from it.
 */
#include "runtime/display/Clip.h"

#include <stdexcept>

#include "runtime/display/Symbol.h"
#include "runtime/util/Guard.h"

namespace rt {

Clip::Clip() = default;
Clip::~Clip() = default;

void Clip::bindSymbol(const Symbol* symbol, std::string className, ChildFactory makeChild) {
    symbol_ = symbol;
    className_ = std::move(className);
    makeChild_ = std::move(makeChild);
    // One slot per placement, with matching indexes; slots stay null until a frame needs them.
    instances_.assign(symbol_ ? symbol_->placements.size() : 0, nullptr);
}

void Clip::init() {
    if (initialised_) return;
    initialised_ = true;
    currentFrame_ = 0;
    enterFrame(1);
}

int Clip::totalFrames() const {
    return symbol_ ? symbol_->frames : 1;
}

std::optional<std::string> Clip::currentLabel() const {
    if (!symbol_) return std::nullopt;
    for (const auto& [label, frame] : symbol_->labels)
        if (frame == currentFrame_) return label;
    return std::nullopt;
}

int Clip::frameOfLabel(const std::string& label) const {
    if (symbol_) {
        auto it = symbol_->labels.find(label);
        if (it != symbol_->labels.end()) return it->second;
    }
    throw std::invalid_argument("no frame labelled '" + label + "' in " + describe());
}

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    enterFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    enterFrame(frame);
}

void Clip::nextFrame() {
    // Stops the clip even when it is already on the last frame.
    playing_ = false;
    if (currentFrame_ < totalFrames()) enterFrame(currentFrame_ + 1);
}

void Clip::prevFrame() {
    playing_ = false;
    if (currentFrame_ > 1) enterFrame(currentFrame_ - 1);
}

void Clip::addFrameScript(int frame, std::function<void()> script) {
    scripts_[frame].push_back(std::move(script));
}

void Clip::advance() {
    if (!playing_ || !initialised_ || totalFrames() <= 1) return;
    // Wraps from the last frame to the first.
    enterFrame(currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1);
}

std::string Clip::describe() const {
    std::string s = className_.empty() ? "clip" : className_;
    if (!name().empty()) s += " '" + name() + "'";
    return s;
}

void Clip::enterFrame(int frame) {
    // Out-of-range frames are pulled in: with 10 frames, 0 becomes 1 and 15 becomes 10.
    frame = std::clamp(frame, 1, totalFrames());
    // Going to the current frame changes nothing and doesn't run its scripts again.
    if (initialised_ && frame == currentFrame_) return;
    const int previous = currentFrame_;
    currentFrame_ = frame;
    // A goto made before init counts as the set-up, so a later init won't send the clip back to
    // frame 1.
    initialised_ = true;
    const std::uint64_t entry = ++entries_;
    // Comes before the scripts, so they find this frame's children in place.
    syncTimeline(previous, frame);
    invalidate();
    auto it = scripts_.find(frame);
    if (it == scripts_.end()) return;
    const auto scripts = it->second;  // a script may add more
    for (const auto& s : scripts) {
        // A script (or a new child's) that moved the clip on ends this entry's scripts.
        if (entries_ != entry) break;
        guarded("frame script", s);
    }
}

void Clip::syncTimeline(int previous, int frame) {
    if (!symbol_) return;
    std::vector<ClipPtr> born;
    for (std::size_t i = 0; i < symbol_->placements.size(); ++i) {
        const Placement& p = symbol_->placements[i];
        const bool now = p.from <= frame && frame <= p.to;
        const bool before = previous >= p.from && previous <= p.to;
        DisplayPtr& inst = instances_[i];
        // A child survives only if its placement covers both frames: with a span of 3 to 7, going
        // from 4 to 6 keeps it and from 6 to 8 drops it.
        if (inst && (!now || !before)) {
            // A child that has been moved to another parent stays there; only the slot lets go of
            // it.
            if (inst->parent() == this) removeChild(inst.get());
            inst.reset();
        }
        if (now && !inst) {
            if (!makeChild_) throw std::runtime_error(describe() + " cannot build its children");
            inst = makeChild_(p);
            applyTransform(i, *inst, frame);
            placeInstance(i, inst);
            if (auto c = std::dynamic_pointer_cast<Clip>(inst)) born.push_back(c);
        } else if (now && p.animated() && inst->parent() == this) {
            applyTransform(i, *inst, frame);
        }
    }
    // Set up only after all placements are handled, so a child's scripts see its siblings. One
    // set-up may remove a later child, hence the parent check.
    for (const auto& c : born)
        if (c->parent() == this) guarded("child set-up", [&] { c->init(); });
}

void Clip::placeInstance(std::size_t index, const DisplayPtr& node) {
    // Above the nearest lower placement that is present, so editor depth order holds.
    int at = 0;
    // With slots 0 and 2 filled, slot 1 goes just above 0 and so below 2. With nothing lower
    // present, it goes to the bottom.
    for (std::size_t j = index; j-- > 0;) {
        if (instances_[j] && instances_[j]->parent() == this) {
            at = getChildIndex(instances_[j].get()) + 1;
            break;
        }
    }
    addChildAt(node, at);
}

void Clip::applyTransform(std::size_t index, DisplayObject& node, int frame) {
    const TransformKey t = transformAt(symbol_->placements[index], frame);
    // Values the key leaves out fall back to defaults: position and rotation 0, scale and alpha 1.
    node.setX(t.x.value_or(0));
    node.setY(t.y.value_or(0));
    node.setScaleX(t.scaleX.value_or(1));
    node.setScaleY(t.scaleY.value_or(1));
    node.setRotation(t.rotation.value_or(0));
    node.setAlpha(t.alpha.value_or(1));
}

}  // namespace rt
