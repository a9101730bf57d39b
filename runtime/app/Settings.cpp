#include "runtime/app/Settings.h"

#include <optional>
#include <stdexcept>

#include "runtime/util/JsonDepth.h"
#include "runtime/util/RegularFile.h"

namespace rt {
namespace {

// Far above any real settings file; a larger one is not a settings file.
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

// The parser's own text says where ("at line 3, column 7"); its internal tag goes.
std::string withoutTag(const std::string& what) {
    const auto end = what.find("] ");
    return what.starts_with("[json.exception.") && end != std::string::npos ? what.substr(end + 2)
                                                                            : what;
}

// Nothing when the file nests too deep to be settings: it is logged and the values it
// would have changed keep their defaults.
std::optional<nlohmann::json> readObject(const std::filesystem::path& p) {
    const ReadResult read = readRegularFile(p, kMaxSettingsBytes);
    if (read.status != ReadStatus::Ok)
        throw std::runtime_error("cannot read settings " + p.string() + ": " +
                                 (read.error.empty() ? "no such file" : read.error));
    if (jsonTooDeep(read.bytes, "settings " + p.string() + " (the defaults hold)"))
        return std::nullopt;
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(read.bytes);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error("settings " + p.string() + ": " + withoutTag(e.what()));
    }
    if (!j.is_object()) throw std::runtime_error("settings must be a JSON object: " + p.string());
    return j;
}

}  // namespace

Settings Settings::load(const std::filesystem::path& defaults,
                        const std::filesystem::path& overrides) {
    Settings s;
    if (!defaults.empty() && std::filesystem::exists(defaults))
        if (auto j = readObject(defaults)) s.values_ = std::move(*j);
    if (!overrides.empty())
        if (auto j = readObject(overrides)) s.values_.merge_patch(*j);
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

double Settings::getNumber(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    // Nothing is converted, so a number written as the text "5" gives the fallback.
    if (it == values_.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

}  // namespace rt
