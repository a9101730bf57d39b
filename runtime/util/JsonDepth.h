#pragma once
#include <cstddef>
#include <string_view>

namespace rt {

// No file or answer the app reads nests deeper; copying, comparing or writing a document
// recurses once per level, so a deeper one could overflow the stack.
inline constexpr std::size_t kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in JSON text, counted without parsing and
// stopping as soon as it passes `limit`. Brackets inside strings do not count.
std::size_t jsonNesting(std::string_view text, std::size_t limit = kMaxJsonDepth);

// True, and a log line naming `what`, when text from outside nests beyond kMaxJsonDepth:
// the caller refuses it before building a document.
bool jsonTooDeep(std::string_view text, std::string_view what);

}  // namespace rt
