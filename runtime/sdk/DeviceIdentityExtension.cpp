/*
 * Serves extension calls by name and keeps one random identifier per kind in a key-value store.
 * The first request for a kind creates and saves its identifier; later ones read it back, so the
 * answer stays the same between starts.
 */
#include "runtime/sdk/DeviceIdentityExtension.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "runtime/storage/KeyValueStore.h"

namespace rt {
namespace {
constexpr const char* kStore = "device_identity";

// Accepts the 36 characters of a UUID as well as other ids of 8 to 64 letters, digits and hyphens.
// The unsigned char matters because isalnum is undefined for negative values.
bool plausibleId(const std::string& id) {
    if (id.size() < 8 || id.size() > 64) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '-') return false;
    return true;
}
}  // namespace

std::string randomUuid() {
    std::random_device rd;
    std::array<unsigned char, 16> b{};
    for (auto& x : b) x = static_cast<unsigned char>(rd());
    // Marks the UUID as version 4: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    // Sets the top two bits to the standard variant, 10: 0xFF becomes 0xBF.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero.
    char out[37];
    std::snprintf(out, sizeof out,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

DeviceIdentityExtension::DeviceIdentityExtension(const StoragePaths& paths) : paths_(paths) {}

std::string DeviceIdentityExtension::uniqueId(const std::string& kind) {
    if (kind.empty() || kind.size() > 32) throw std::runtime_error("unknown identifier kind");
    auto store = KeyValueStore::open(paths_, kStore);
    const std::string key = "id." + kind;
    // A stored value that fails the check is replaced like a missing one.
    if (auto id = store->get(key); id && plausibleId(*id)) return *id;
    const std::string id = randomUuid();
    store->set(key, id);
    // An identifier that cannot be kept would change at every start: report it instead.
    if (!store->flush()) throw std::runtime_error("the device identifier could not be stored");
    return id;
}

nlohmann::json DeviceIdentityExtension::call(const std::string& name, const nlohmann::json& args) {
    if (name == "isSupported") return false;
    if (name == "version") return VERSION;
    if (name == "implementation") return IMPLEMENTATION;
    if (name == "deviceUniqueId") {
        // The kind may come as the first array element or as a bare string. Anything else yields
        // an empty kind, which uniqueId() rejects by throwing.
        const std::string kind = args.is_array() && !args.empty() && args[0].is_string()
                                     ? args[0].get<std::string>()
                                 : args.is_string() ? args.get<std::string>()
                                                    : std::string();
        return uniqueId(kind);
    }
    if (name == "addEventListener") return nullptr;
    return ExtensionContext::call(name, args);
}

}  // namespace rt
