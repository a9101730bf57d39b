#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Symbol.h"

namespace rt {

// A clip builds its children as it is made, so a symbol that contains itself (directly or
// through others) or nests absurdly deep would exhaust the stack. Checked when the scene
// data loads; throws std::runtime_error naming the symbols on the path.
using SymbolLookup = std::function<const Symbol*(const std::string&)>;
void checkSymbolNesting(const std::vector<std::string>& names, const SymbolLookup& find,
                        int maxDepth);

}  // namespace rt
