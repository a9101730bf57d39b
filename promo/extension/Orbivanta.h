#pragma once
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt {
class ExtensionContext;
class ExtensionRegistry;
class StatusEvent;
}  // namespace rt

namespace promo::extension {

// The door to the native device bridge: the device identifier, versions and the notice
// of removed packages. One instance at most, made by the class itself.
class Orbivanta : public rt::EventDispatcher {
  public:
    static constexpr const char* EXT_CONTEXT_ID = "com.orbivanta.Plugin";
    static constexpr const char* VERSION = "1.0.119";
    static constexpr const char* VERSION_DEFAULT = "0";
    static constexpr const char* IMPLEMENTATION_DEFAULT = "unknown";
    static constexpr const char* VENDOR = "vendor";

    // Where native contexts come from; set by the app before first use.
    static void configure(const rt::ExtensionRegistry* registry) { registry_ = registry; }

    static std::shared_ptr<Orbivanta> service();
    static void init(const std::string& key = "");
    static bool isSupported();
    static bool hasInstance() { return static_cast<bool>(_instance); }

    // Refuses to run unless the class itself creates the instance.
    Orbivanta();
    ~Orbivanta() override;

    std::string version() const { return VERSION; }
    std::string nativeVersion();
    std::string implementation();
    // A native failure reaches the caller.
    std::string uniqueId(const std::string& kind = VENDOR);
    // Also starts the native watch for removed packages with their first listener.
    void addEventListener(const std::string& type, rt::Listener l, int priority = 0);
    void dispose();

  private:
    static constexpr const char* ERROR_CREATION =
        "The native extension context could not be created";
    static constexpr const char* ERROR_SINGLETON =
        "The singleton has already been created. Use Orbivanta.service to access the "
        "functionality";

    static void createInstance();
    void onStatus(rt::StatusEvent& e);

    static inline std::shared_ptr<Orbivanta> _instance;
    static inline bool _shouldCreateInstance = false;
    static inline std::shared_ptr<rt::ExtensionContext> _extContext;
    static inline const rt::ExtensionRegistry* registry_ = nullptr;
    std::string _extensionId;
};

}  // namespace promo::extension
