#pragma once
#include <string>

namespace loc {

// The language a text is shaped and its fonts are picked in, from a language's flag label
// ("en_us" -> "en", "br" -> "pt-BR", "zh" -> "zh-CN").
std::string shapingLanguage(const std::string& iconLabel);

}  // namespace loc
