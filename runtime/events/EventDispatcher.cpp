/*
 * Keeps listeners by event type in priority order and runs them so that handlers may add, remove
 * or destroy while a dispatch is under way. Each dispatch walks a copy of the list, whose entries
 * are shared with the live one, so a removal reaches it through the entry's flag.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>

namespace rt {

void EventDispatcher::addEventListener(const std::string& type, Listener l, int priority) {
    add(type, std::move(l), priority, false);
}

void EventDispatcher::addOneShotListener(const std::string& type, Listener l, int priority) {
    add(type, std::move(l), priority, true);
}

void EventDispatcher::add(const std::string& type, Listener l, int priority, bool once) {
    auto& list = listeners_[type];
    for (const auto& e : list)
        if (e->key == l.key) return;  // the same handler is registered once
    auto entry = std::make_shared<Entry>(Entry{l.key, std::move(l.fn), priority, once});
    // Inserts before the first lower priority, so equals keep their order: adding 3 to 5, 3, 0
    // gives 5, 3, 3, 0 with the new one third.
    auto pos = std::find_if(list.begin(), list.end(),
                            [&](const auto& e) { return e->priority < priority; });
    list.insert(pos, std::move(entry));
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerKey& key) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    // Marked before erasing, because a running dispatch may still hold the entry in its copy.
    for (auto& e : list)
        if (e->key == key) e->removed = true;
    std::erase_if(list, [](const auto& e) { return e->removed; });
    if (list.empty()) listeners_.erase(it);
}

void EventDispatcher::removeAllListeners() {
    for (auto& [type, list] : listeners_)
        for (auto& e : list) e->removed = true;
    listeners_.clear();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::hasListener(const std::string& type, const ListenerKey& key) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& e) { return e->key == key; });
}

void EventDispatcher::dispatchEvent(Event& e) {
    e.target_ = this;
    invokeListeners(e, this);
}

void EventDispatcher::invokeListeners(Event& e, EventDispatcher* target) {
    auto it = listeners_.find(e.type());
    if (it == listeners_.end()) return;
    const auto snapshot = it->second;  // entries hold their own removed flag
    // This copy outlives the dispatcher, so the flag stays readable after a handler has destroyed
    // it.
    const auto alive = alive_;
    e.currentTarget_ = target;
    for (const auto& entry : snapshot) {
        // Once the dispatcher is gone no member may be touched, so this check comes before the
        // removal below.
        if (!*alive) break;
        if (entry->removed) continue;
        // Removed before the call, so a handler that dispatches the same type again does not run
        // twice, and it may register itself anew.
        if (entry->once) removeEventListener(e.type(), entry->key);
        auto fn = entry->fn;  // the entry may be dropped by its own handler
        fn(e);
        if (e.isImmediatePropagationStopped()) break;
    }
}

}  // namespace rt
