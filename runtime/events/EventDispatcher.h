#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/events/Listener.h"

namespace rt {

// Named events with priorities (higher first, then in order of registration).
// Safe while dispatching: listeners added during a dispatch run from the next one,
// removed ones never run again.
class EventDispatcher {
  public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() { *alive_ = false; }

    void addEventListener(const std::string& type, Listener l, int priority = 0);
    // Runs once, then removes itself.
    void addOneShotListener(const std::string& type, Listener l, int priority = 0);
    void removeEventListener(const std::string& type, const ListenerKey& key);
    template <class T, class M>
    requires std::is_member_pointer_v<M>
    void removeEventListener(const std::string& type, T* obj, M member) {
        removeEventListener(type, keyOf(obj, member));
    }
    // Forgets every listener; for long-lived sources whose listeners die before them.
    void removeAllListeners();
    bool hasEventListener(std::string_view type) const;
    bool hasListener(const std::string& type, const ListenerKey& key) const;
    template <class T, class M>
    requires std::is_member_pointer_v<M>
    bool hasListener(const std::string& type, T* obj, M member) const {
        return hasListener(type, keyOf(obj, member));
    }

    // Dispatches at this object only (display objects add bubbling).
    virtual void dispatchEvent(Event& e);
    void dispatchEvent(const std::string& type) {
        Event e(type);
        dispatchEvent(e);
    }

  protected:
    // Runs this object's listeners with it as the current target.
    void invokeListeners(Event& e, EventDispatcher* target);
    static void setTarget(Event& e, EventDispatcher* target) { e.target_ = target; }

  private:
    struct Entry {
        ListenerKey key;
        std::function<void(Event&)> fn;
        int priority;
        bool once;
        bool removed = false;
    };
    void add(const std::string& type, Listener l, int priority, bool once);
    std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> listeners_;
    // Cleared on destruction: a handler may drop the last reference to its dispatcher.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt
