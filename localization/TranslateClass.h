#pragma once
#include <memory>
#include <span>
#include <string>

#include "localization/Localization.h"

namespace loc {

// The game's catalogue: its text keys and its 26 languages.
class TranslateClass : public Localization {
  public:
#define NEST_TEXT_KEY(k) static constexpr const char* k = #k;
#include "localization/TranslateKeys.def"
#undef NEST_TEXT_KEY

    // The first instance made (none once it is gone); a later one does not replace it.
    static std::weak_ptr<TranslateClass> instance;
    static std::shared_ptr<TranslateClass> create(const LocContext& context);
    // The declared keys, in order.
    static const std::vector<std::string>& declaredKeys();
    // The languages in registration order (the picker's order).
    static std::span<const LanguageRow> languageRows();

    explicit TranslateClass(const LocContext& context);
};

}  // namespace loc
