#pragma once
#include <memory>
#include <string>

#include "runtime/app/ExtensionContext.h"

namespace rt {

class StoragePaths;

// The desktop's native device bridge: no native features ("isSupported" is false), and
// a random device identifier made once per installation and kept in the app's storage.
// Calls: "isSupported", "version", "implementation", "deviceUniqueId" (kind),
// "addEventListener" (type; nothing is ever watched on the desktop).
class DeviceIdentityExtension : public ExtensionContext {
  public:
    static constexpr const char* VERSION = "1.0.0-desktop";
    static constexpr const char* IMPLEMENTATION = "desktop";

    explicit DeviceIdentityExtension(const StoragePaths& paths);

    bool isSupported() const override { return false; }
    nlohmann::json call(const std::string& name, const nlohmann::json& args) override;

  private:
    std::string uniqueId(const std::string& kind);

    const StoragePaths& paths_;
};

// A random RFC 4122 version-4 identifier in lower-case hex.
std::string randomUuid();

}  // namespace rt
