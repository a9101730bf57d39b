#include "localization/LocORBIVANTA.h"

#include "localization/DocumentFiles.h"
#include "runtime/util/DebugLog.h"

namespace loc {
namespace {

constexpr LanguageRow kLanguages[] = {
    {"LocORBIVANTA_EN", "en_us", "EN", "english"},
    {"LocORBIVANTA_UK", "en_uk", "EN", "english"},
    {"LocORBIVANTA_RU", "ru", "RU", "русский"},
    {"LocORBIVANTA_FR", "fr", "FR", "français"},
    {"LocORBIVANTA_AR", "es_ar", "AR", "español"},
    {"LocORBIVANTA_MX", "es_mx", "MX", "español"},
    {"LocORBIVANTA_BR", "br", "BR", "português"},
    {"LocORBIVANTA_PT", "pt", "PT", "português"},
    {"LocORBIVANTA_NL", "nl", "NL", "nederlands"},
    {"LocORBIVANTA_ZH", "zh", "ZH", "中文"},
    {"LocORBIVANTA_DE", "de", "DE", "deutsch"},
    {"LocORBIVANTA_ES", "es", "ES", "español"},
    {"LocORBIVANTA_IT", "it", "IT", "italiano"},
    {"LocORBIVANTA_JA", "ja", "JA", "日本語"},
    {"LocORBIVANTA_PL", "pl", "PL", "język polski"},
    {"LocORBIVANTA_SV", "sv", "SV", "svenska"},
    {"LocORBIVANTA_TR", "tr", "TR", "türkçe"},
    {"LocORBIVANTA_KO", "ko", "KO", "한국어"},
    {"LocORBIVANTA_ARA", "ar", "AR", "العربية"},
    {"LocORBIVANTA_MS", "ms", "MS", "bahasa Melayu"},
    {"LocORBIVANTA_TH", "th", "TH", "ไทย"},
    {"LocORBIVANTA_DA", "da", "DA", "dansk"},
    {"LocORBIVANTA_FI", "fi", "FI", "suomi"},
    {"LocORBIVANTA_HU", "hu", "HU", "magyar"},
    {"LocORBIVANTA_NB", "nb", "NB", "norsk bokmål"},
    {"LocORBIVANTA_HI", "hi", "HI", "हिन्दी, हिंदी"},
    {"LocORBIVANTA_CS", "cs", "CS", "čeština"},
};

}  // namespace

std::shared_ptr<LocORBIVANTA> LocORBIVANTA::_INS;

std::shared_ptr<LocORBIVANTA> LocORBIVANTA::INS(const LocContext& context) {
    if (!_INS) _INS = std::make_shared<LocORBIVANTA>(context);
    return _INS;
}

LocORBIVANTA::LocORBIVANTA(const LocContext& context)
    : LocalizationOrb(context, 3, MENU_ALIGNMENT_CENTER) {
    // The languages are registered before the next call, which has to choose among them.
    addLanguages(kLanguages);
    loadCookiesOrUseOSlangOrSetDefault();
    try {
        // The bytes go in as stored, not decoded by readDocument. A failure here is only logged,
        // so the catalogue still comes up, without reserve texts.
        reserveDictionary(readDocumentBytes(context.documents / "LocORBIVANTA_EN.txt"));
    } catch (const std::exception& e) {
        rt::trace(std::string("localization: ") + e.what() + "; no reserve texts");
    }
}

}  // namespace loc
