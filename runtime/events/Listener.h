#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "runtime/events/Event.h"

namespace rt {

// Who a listener is: an owner object plus which of its handlers. Two registrations
// with equal keys are the same listener, whatever closure they carry.
struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 16> handler{};

    bool operator==(const ListenerKey&) const = default;
};

struct Listener {
    ListenerKey key;
    std::function<void(Event&)> fn;
};

namespace detail {
template <class M>
ListenerKey keyOf(const void* owner, M member) {
    static_assert(sizeof(M) <= 16, "member pointer too large for a listener key");
    ListenerKey k;
    k.owner = owner;
    std::memcpy(k.handler.data(), &member, sizeof(M));
    return k;
}
}  // namespace detail

// A member handler taking the event (or a subclass of it).
template <class T, class E>
Listener listener(T* obj, void (T::*member)(E&)) {
    return {detail::keyOf(obj, member), [obj, member](Event& e) { (obj->*member)(static_cast<E&>(e)); }};
}

// A member handler taking no event.
template <class T>
Listener listener(T* obj, void (T::*member)()) {
    return {detail::keyOf(obj, member), [obj, member](Event&) { (obj->*member)(); }};
}

// A closure with an explicit identity: owner plus a short tag.
inline Listener listener(const void* owner, std::string_view tag, std::function<void(Event&)> fn) {
    ListenerKey k;
    k.owner = owner;
    std::memcpy(k.handler.data(), tag.data(), std::min(tag.size(), k.handler.size()));
    return {k, std::move(fn)};
}

template <class T, class M>
ListenerKey keyOf(T* obj, M member) {
    return detail::keyOf(obj, member);
}
inline ListenerKey keyOf(const void* owner, std::string_view tag) { return listener(owner, tag, {}).key; }

}  // namespace rt
