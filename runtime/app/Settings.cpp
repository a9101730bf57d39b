#include "runtime/app/Settings.h"

#include <fstream>
#include <stdexcept>

namespace rt {
namespace {
nlohmann::json readObject(const std::filesystem::path& p) {
    std::ifstream in(p);
    if (!in) throw std::runtime_error("cannot read settings " + p.string());
    auto j = nlohmann::json::parse(in);
    if (!j.is_object()) throw std::runtime_error("settings must be a JSON object: " + p.string());
    return j;
}
}  // namespace

Settings Settings::load(const std::filesystem::path& defaults,
                        const std::filesystem::path& overrides) {
    Settings s;
    if (!defaults.empty() && std::filesystem::exists(defaults)) s.values_ = readObject(defaults);
    if (!overrides.empty()) s.values_.merge_patch(readObject(overrides));
    return s;
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

bool Settings::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

}  // namespace rt
