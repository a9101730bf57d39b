/*
 * Describes a named event and the state it gathers while listeners handle it. The dispatcher fills
 * in the target and current target, and listeners set the stop and default flags, which the
 * dispatching code can read afterwards. The names are compared as text, so any string can serve as
 * a type beside the constants below.
 */
#pragma once
#include <string>

namespace rt {

class EventDispatcher;

// A named event without payload; subclasses add what input events carry.
class Event {
  public:
    explicit Event(std::string type, bool bubbles = false)
        : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Listeners on the current node still run; nodes further along do not.
    void stopPropagation() { propagationStopped_ = true; }
    // No further listener runs at all.
    void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
    // Only sets a flag: the remaining listeners still run, and propagation goes on.
    void preventDefault() { defaultPrevented_ = true; }
    bool isPropagationStopped() const { return propagationStopped_; }
    bool isImmediatePropagationStopped() const { return immediateStopped_; }
    bool isDefaultPrevented() const { return defaultPrevented_; }

  private:
    // Lets the dispatcher write the targets. Friendship is not inherited, so its subclasses set
    // the target through its protected setTarget.
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    // Null until the first dispatch; not owned.
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    // Dispatching does not clear these flags, so an event sent a second time starts with what the
    // first round left.
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
    bool defaultPrevented_ = false;
};

namespace events {
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* CLICK = "click";
inline constexpr const char* MOUSE_OVER = "mouseOver";
inline constexpr const char* MOUSE_OUT = "mouseOut";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* EXITING = "exiting";
inline constexpr const char* NETWORK_CHANGE = "networkChange";
}  // namespace events

}  // namespace rt
