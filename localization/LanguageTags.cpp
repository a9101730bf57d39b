/*
 * Turns a flag label into a language tag through a fixed table and returns labels outside it
 * unchanged, so "br" gives "pt-BR" and "de" stays "de".
 */
#include "localization/LanguageTags.h"

#include <map>

namespace loc {

std::string shapingLanguage(const std::string& iconLabel) {
    static const std::map<std::string, std::string> special = {
        {"en_us", "en-US"}, {"en_uk", "en-GB"}, {"es_ar", "es-AR"}, {"es_mx", "es-MX"},
        {"br", "pt-BR"},    {"pt", "pt-PT"},    {"zh", "zh-CN"},    {"nb", "nb"},
    };
    auto it = special.find(iconLabel);
    return it == special.end() ? iconLabel : it->second;
}

}  // namespace loc
