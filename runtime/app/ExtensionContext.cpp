/*
 * Supplies the fallback for extensions: an unknown id gets a plain context whose call throws, so
 * callers must expect an exception. An installed factory's result is passed on unchanged, even
 * null.
 */
#include "runtime/app/ExtensionContext.h"

#include <stdexcept>

namespace rt {

nlohmann::json ExtensionContext::call(const std::string& name, const nlohmann::json&) {
    throw std::runtime_error("extension call not available: " + name);
}

std::shared_ptr<ExtensionContext> ExtensionRegistry::createContext(const std::string& id) const {
    auto it = factories_.find(id);
    if (it != factories_.end()) return it->second();
    return std::make_shared<ExtensionContext>();
}

}  // namespace rt
