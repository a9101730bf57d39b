#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/display/GlowFilter.h"

// How the scenario dump writes the root scene's fields (see GameRootFields.def).
namespace game::dumpform {

// Written as name1..nameN, one entry per element.
struct Numbered {
    std::vector<nlohmann::json> items;
};

template <class T>
nlohmann::json value(const T& v) {
    return nlohmann::json(v);
}

// Components and assets show only whether they exist: true, or null when absent.
template <class T>
nlohmann::json present(const std::shared_ptr<T>& p) {
    return p ? nlohmann::json(true) : nlohmann::json(nullptr);
}
template <class F>
nlohmann::json present(const std::function<F>& f) {
    return f ? nlohmann::json(true) : nlohmann::json(nullptr);
}
inline nlohmann::json present(const std::string& asset) {
    return asset.empty() ? nlohmann::json(nullptr) : nlohmann::json(true);
}
// A timer id; zero is no timer.
inline nlohmann::json present(std::uint64_t id) {
    return id ? nlohmann::json(true) : nlohmann::json(nullptr);
}

template <class T>
nlohmann::json eachPresent(const std::vector<T>& list) {
    auto a = nlohmann::json::array();
    for (const auto& item : list) a.push_back(present(item));
    return a;
}

nlohmann::json filters(const rt::FilterList& list);

template <class Range>
Numbered numbered(const Range& range) {
    Numbered n;
    for (const auto& item : range) n.items.emplace_back(item);
    return n;
}

inline void put(nlohmann::json& out, const char* name, nlohmann::json v) {
    out[name] = std::move(v);
}
inline void put(nlohmann::json& out, const char* name, Numbered n) {
    for (std::size_t i = 0; i < n.items.size(); ++i)
        out[name + std::to_string(i + 1)] = std::move(n.items[i]);
}

}  // namespace game::dumpform
