#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "runtime/display/Symbol.h"

namespace rt {

// Reads one symbol from its JSON description (see assets/symbols/README.md).
Symbol parseSymbol(const std::string& name, const nlohmann::json& j);

}  // namespace rt
