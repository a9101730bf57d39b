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

double lineHeightEm(const std::string& text) {
    // Any code point of the Arabic blocks (and their presentation forms) counts.
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
            (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
            (c >= 0xFE70 && c <= 0xFEFF))
            return 1.5;
    }
    return 0;
}

}  // namespace rt
