#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace rt {

// Values that tie a build to accounts and servers: shipped defaults, overridden per
// installation by a second file.
class Settings {
  public:
    Settings() = default;
    static Settings load(const std::filesystem::path& defaults,
                         const std::filesystem::path& overrides = {});
    std::string get(const std::string& key, const std::string& fallback = "") const;
    bool getBool(const std::string& key, bool fallback = false) const;
    double getNumber(const std::string& key, double fallback = 0) const;
    void set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }

  private:
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace rt
