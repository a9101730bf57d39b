/*
 * Fills the hooks the shared engine leaves open: upper-first conversion goes to a space-based
 * helper, and a language change is passed on to an optional callback.
 */
#include "localization/LocalizationOrb.h"

#include "localization/CaseConversion.h"
#include "runtime/util/DebugLog.h"

namespace loc {

LocalizationOrb::LocalizationOrb(const LocContext& context, int, const std::string&)
    : LocalizationEngine(context) {
    rt::trace("[LocalizationOrb v1.73]");
}

std::string LocalizationOrb::upFirst(const std::string& text, bool all) const {
    return upFirstAfterSpace(text, all);
}

void LocalizationOrb::languageChanged(const std::shared_ptr<LocLanguage>&) {
    // Calling an empty std::function would throw.
    if (changeLangEvent) changeLangEvent();
}

}  // namespace loc
