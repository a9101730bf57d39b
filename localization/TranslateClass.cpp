/*
 * Keeps the language table and hands it to the Localization base whenever a catalogue is
 * constructed. The text keys come from TranslateKeys.def, which the header expands into string
 * constants and declaredKeys into a list of them, so a key added there reaches both. A catalogue
 * belongs to whoever holds the shared pointer from create; the static instance only watches one.
 */
#include "localization/TranslateClass.h"

namespace loc {
namespace {

// Registration order is the order of the picker's buttons. The Russian name begins with
// a Latin capital P, as it always has.
constexpr LanguageRow kLanguages[] = {
    {"TranslateClass_EN", "en_us", "EN", "English"},
    {"TranslateClass_DA", "da", "DA", "Dansk"},
    {"TranslateClass_DE", "de", "DE", "Deutsch"},
    {"TranslateClass_UK", "en_uk", "EN", "English"},
    {"TranslateClass_ES", "es", "ES", "Español"},
    {"TranslateClass_AR", "es_ar", "AR", "Español"},
    {"TranslateClass_MX", "es_mx", "MX", "Español"},
    {"TranslateClass_FR", "fr", "FR", "Français"},
    {"TranslateClass_IT", "it", "IT", "Italiano"},
    {"TranslateClass_PL", "pl", "PL", "Język polski"},
    {"TranslateClass_HU", "hu", "HU", "Magyar"},
    {"TranslateClass_NL", "nl", "NL", "Nederlands"},
    {"TranslateClass_NB", "nb", "NB", "Norsk bokmål"},
    {"TranslateClass_BR", "br", "BR", "Português"},
    {"TranslateClass_PT", "pt", "PT", "Português"},
    {"TranslateClass_RU", "ru", "RU", "Pусский"},
    {"TranslateClass_SV", "sv", "SV", "Svenska"},
    {"TranslateClass_FI", "fi", "FI", "Suomi"},
    {"TranslateClass_TR", "tr", "TR", "Türkçe"},
    {"TranslateClass_MS", "ms", "MS", "Bahasa Melayu"},
    {"TranslateClass_ZH", "zh", "ZH", "中文"},
    {"TranslateClass_JA", "ja", "JA", "日本語"},
    {"TranslateClass_KO", "ko", "KO", "한국어"},
    {"TranslateClass_ARA", "ar", "AR", "العربية"},
    {"TranslateClass_TH", "th", "TH", "ไทย"},
    {"TranslateClass_HI", "hi", "HI", "हिन्दी, हिंदी"},
};

}  // namespace

std::weak_ptr<TranslateClass> TranslateClass::instance;

const std::vector<std::string>& TranslateClass::declaredKeys() {
    // Here k is the header's constant, whose value is its own name as text. The list is built on
    // the first call.
    static const std::vector<std::string> keys = {
#define NEST_TEXT_KEY(k) k,
#include "localization/TranslateKeys.def"
#undef NEST_TEXT_KEY
    };
    return keys;
}

std::span<const LanguageRow> TranslateClass::languageRows() {
    // The short label cannot identify a row: "AR" stands on both es_ar and ar.
    return kLanguages;
}

TranslateClass::TranslateClass(const LocContext& context)
    : Localization(context, 3, MENU_ALIGNMENT_CENTER) {
    startWith(kLanguages);
}

std::shared_ptr<TranslateClass> TranslateClass::create(const LocContext& context) {
    auto made = std::make_shared<TranslateClass>(context);
    // The weak pointer keeps nothing alive. Once the recorded catalogue is gone, the next create
    // fills the slot again; one made before that is returned but not recorded.
    if (instance.expired()) instance = made;
    return made;
}

}  // namespace loc
