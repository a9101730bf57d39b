#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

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
    return {detail::keyOf(obj, member),
            [obj, member](Event& e) { (obj->*member)(static_cast<E&>(e)); }};
}

// A member handler taking no event.
template <class T>
Listener listener(T* obj, void (T::*member)()) {
    return {detail::keyOf(obj, member), [obj, member](Event&) { (obj->*member)(); }};
}

namespace detail {
// Two independent 64-bit hashes of the whole tag, so long tags never collide by prefix.
inline ListenerKey tagKey(const void* owner, std::string_view tag) {
    std::uint64_t h1 = 1469598103934665603ull, h2 = 0x9E3779B97F4A7C15ull ^ tag.size();
    for (unsigned char c : tag) {
        h1 = (h1 ^ c) * 1099511628211ull;
        h2 = (h2 ^ c) * 0x100000001B3ull + (h2 >> 29);
    }
    ListenerKey k;
    k.owner = owner;
    std::memcpy(k.handler.data(), &h1, 8);
    std::memcpy(k.handler.data() + 8, &h2, 8);
    return k;
}
}  // namespace detail

// A closure with an explicit identity: owner plus a tag.
inline Listener listener(const void* owner, std::string_view tag, std::function<void(Event&)> fn) {
    return {detail::tagKey(owner, tag), std::move(fn)};
}

template <class T, class M>
requires std::is_member_pointer_v<M> ListenerKey keyOf(T* obj, M member) {
    return detail::keyOf(obj, member);
}
inline ListenerKey keyOf(const void* owner, std::string_view tag) {
    return detail::tagKey(owner, tag);
}

}  // namespace rt
