#pragma once
#include "localization/LocalizationEngine.h"

namespace loc {

class McComboBox;

// The game's engine: it owns the language picker and hands it every language.
class Localization : public LocalizationEngine {
  public:
    explicit Localization(const LocContext& context, int flagColumns = 3,
                          const std::string& alignment = MENU_ALIGNMENT_CENTER);
    ~Localization() override;

    // Re-writes every keyed text, then hands out the picker (none without a library).
    std::shared_ptr<McComboBox> mcComboBox();
    // The picker's choice callback.
    void pick(const std::shared_ptr<LocLanguage>& language) { changeLang(language, true); }

  protected:
    std::string upFirst(const std::string& text, bool all) const override;
    void languageAdded(const std::shared_ptr<LocLanguage>& language) override;
    void languageChanged(const std::shared_ptr<LocLanguage>& language) override;

  private:
    std::shared_ptr<McComboBox> _mcComboBox;
};

}  // namespace loc
