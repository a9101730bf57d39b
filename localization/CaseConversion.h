#pragma once
#include <string>

namespace loc {

// Letter case by the same Unicode mapping for every language.
std::string toUpperCase(const std::string& utf8);
std::string toLowerCase(const std::string& utf8);

// The game engine's upper-first modes: only ASCII a-z at the start of the text or after
// whitespace is raised; `all` raises every such letter, otherwise the earliest one.
std::string upFirstAsciiAfterWhitespace(const std::string& utf8, bool all);
// The cross-promotion engine's upper-first modes: the first character of the text and,
// with `all`, every character that directly follows a U+0020 space, in any script.
std::string upFirstAfterSpace(const std::string& utf8, bool all);

}  // namespace loc
