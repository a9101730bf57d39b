/*
 * Measures how deeply brackets nest in JSON text in one pass with a counter and no recursion, so a
 * caller can refuse the text before parsing it.
 */
#include "runtime/util/JsonDepth.h"

#include <string>

#include "runtime/util/DebugLog.h"

namespace rt {

std::size_t jsonNesting(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        // A backslash shields the next character, so an escaped quote does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // With limit 2, the text [[[ returns 3 at its third bracket.
                if (++depth > deepest && (deepest = depth) > limit) return deepest;
                break;
            case ']':
            case '}':
                // A stray closing bracket at depth 0 must not wrap the unsigned count.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

bool jsonTooDeep(std::string_view text, std::string_view what) {
    if (jsonNesting(text) <= kMaxJsonDepth) return false;
    trace(std::string(what) + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
          " levels, refused");
    return true;
}

}  // namespace rt
