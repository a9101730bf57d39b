#pragma once
#include <functional>

#include "localization/LocalizationEngine.h"

namespace loc {

// The cross-promotion client's engine: no picker, a change callback instead, and
// upper-first modes that raise any character after a space.
class LocalizationOrb : public LocalizationEngine {
  public:
    explicit LocalizationOrb(const LocContext& context, int flagColumns = 3,
                             const std::string& alignment = MENU_ALIGNMENT_CENTER);

    std::function<void()> changeLangEvent;
    // The picker lives in the game's engine only.
    std::shared_ptr<rt::Clip> mcComboBox() const { return nullptr; }
    void removeTextFieldFromRedrawList(const rt::TextField& tf) { removeAreaField(tf); }

  protected:
    std::string upFirst(const std::string& text, bool all) const override;
    void languageChanged(const std::shared_ptr<LocLanguage>& language) override;
};

}  // namespace loc
