#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt {

// A notice from native code: an event named "status" with a code and a level.
class StatusEvent : public Event {
  public:
    StatusEvent(std::string statusCode, std::string statusLevel)
        : Event("status"), code(std::move(statusCode)), level(std::move(statusLevel)) {}
    std::string code, level;
};

// A native extension reached by id: calls by name, notices as status events.
class ExtensionContext : public EventDispatcher {
  public:
    virtual ~ExtensionContext() = default;
    virtual bool isSupported() const { return false; }
    // Throws std::runtime_error when the call does not exist.
    virtual nlohmann::json call(const std::string& name, const nlohmann::json& args);
    void notify(const std::string& code, const std::string& level) {
        StatusEvent e(code, level);
        dispatchEvent(e);
    }
};

// Where extensions are installed by id; an unknown id gets an unsupported context.
class ExtensionRegistry {
  public:
    using Factory = std::function<std::shared_ptr<ExtensionContext>()>;
    void install(const std::string& id, Factory f) { factories_[id] = std::move(f); }
    std::shared_ptr<ExtensionContext> createContext(const std::string& id) const;

  private:
    std::map<std::string, Factory> factories_;
};

}  // namespace rt
