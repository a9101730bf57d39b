#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Container.h"

namespace rt {

struct Symbol;
struct Placement;

// A container with a timeline: numbered (some labelled) frames, a script per frame
// that runs on every entry into it, and children that the editor placed per frame.
class Clip : public Container {
  public:
    // Builds the node a placement describes; whoever owns the symbols provides it.
    using ChildFactory = std::function<DisplayPtr(const Placement&)>;

    Clip();
    ~Clip() override;

    // Attaches editor content; enters frame 1 on init().
    void bindSymbol(const Symbol* symbol, std::string className, ChildFactory makeChild);
    const std::string& className() const { return className_; }
    const Symbol* symbol() const { return symbol_; }
    // Builds frame 1 (children first, then its script). Called once the clip is placed.
    void init();
    bool initialised() const { return initialised_; }

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const;
    // The label of the current frame, if it has one.
    std::optional<std::string> currentLabel() const;
    int frameOfLabel(const std::string& label) const;  // throws when absent

    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label) { gotoAndStop(frameOfLabel(label)); }
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label) { gotoAndPlay(frameOfLabel(label)); }
    void nextFrame();
    void prevFrame();
    void stop() { playing_ = false; }
    void play() { playing_ = true; }
    bool isPlaying() const { return playing_; }

    void addFrameScript(int frame, std::function<void()> script);

    // One tick of the playhead; called by the stage for every clip on it.
    void advance();

    // Named child, also for names built at run time; null when absent.
    template <class T = DisplayObject>
    std::shared_ptr<T> child(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // Named child that must exist (set-up scripts): throws with the name when missing.
    template <class T = DisplayObject>
    std::shared_ptr<T> need(std::string_view name) const {
        auto c = child<T>(name);
        if (!c)
            throw std::runtime_error("missing child '" + std::string(name) + "' in " + describe());
        return c;
    }
    std::string describe() const;

  private:
    void enterFrame(int frame);
    void syncTimeline(int previous, int frame);
    void placeInstance(std::size_t index, const DisplayPtr& node);
    void applyTransform(std::size_t index, DisplayObject& node, int frame);

    const Symbol* symbol_ = nullptr;
    ChildFactory makeChild_;
    std::string className_;
    int currentFrame_ = 1;
    bool playing_ = true;
    bool initialised_ = false;
    std::uint64_t entries_ = 0;  // counts frame entries, to tell a script that the clip moved on
    std::map<int, std::vector<std::function<void()>>> scripts_;
    std::vector<DisplayPtr> instances_;  // per placement; null while not on the timeline
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace rt
