#include "runtime/text/FontSet.h"

#include <array>
#include <utility>

namespace rt {

std::string fontFamilies(const std::string& family, const std::string& language) {
    // Arabic, Thai and Devanagari texts lead with their own face so their digits and
    // punctuation match; CJK languages pick their regional face before the others.
    static const std::array<std::pair<const char*, const char*>, 6> leading = {{
        {"ar", "Noto Sans Arabic,%,Noto Sans CJK SC"},
        {"th", "Noto Sans Thai,%,Noto Sans CJK SC"},
        {"hi", "Noto Sans Devanagari,%,Noto Sans CJK SC"},
        {"ja", "%,Noto Sans CJK JP"},
        {"ko", "%,Noto Sans CJK KR"},
        {"zh", "%,Noto Sans CJK SC"},
    }};
    std::string pattern = "%,Noto Sans Arabic,Noto Sans Thai,Noto Sans Devanagari,Noto Sans CJK SC";
    const std::string prefix = language.substr(0, 2);
    for (const auto& [lang, list] : leading)
        if (prefix == lang) pattern = list;
    std::string out;
    for (char c : pattern) {
        if (c == '%')
            out += family;
        else
            out += c;
    }
    // Whatever the language, every script still has a face after these.
    if (pattern.find("Arabic") == std::string::npos)
        out += ",Noto Sans Arabic,Noto Sans Thai,Noto Sans Devanagari";
    return out;
}

}  // namespace rt
