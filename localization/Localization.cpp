/*
 * Connects the localization engine with its language picker in both directions. Added and changed
 * languages are passed on to the picker, and a choice made there comes back through the callback
 * to changeLang. The picker exists only if the context has a library, so the methods that call it
 * test for it first.
 */
#include "localization/Localization.h"

#include "localization/CaseConversion.h"
#include "localization/McComboBox.h"
#include "runtime/util/DebugLog.h"

namespace loc {

Localization::Localization(const LocContext& context, int flagColumns, const std::string& alignment)
    : LocalizationEngine(context) {
    rt::trace("[Localization v1.70]");
    if (context.library) {
        _mcComboBox = McComboBox::create(
            *context.library, this,
            [this](const std::shared_ptr<LocLanguage>& l) { changeLang(l, true); }, flagColumns,
            alignment);
        // Area fields (the picker's own names among them) are fitted again whenever the
        // picker is shown.
        _mcComboBox->addEventListener(rt::events::ADDED_TO_STAGE,
                                      rt::listener(this, "pickerShown", [this](rt::Event& e) {
                                          // Only the picker's own arrival on the stage counts; an
                                          // event with another target doesn't trigger the refit.
                                          if (e.target() == _mcComboBox.get()) redrawAreas();
                                      }));
    }
}

Localization::~Localization() = default;

std::shared_ptr<McComboBox> Localization::mcComboBox() {
    redrawTextFieldsText();
    return _mcComboBox;
}

std::string Localization::upFirst(const std::string& text, bool all) const {
    return upFirstAsciiAfterWhitespace(text, all);
}

// The constructor has already made the picker when a derived catalogue such as LocORBIVANTA adds
// its languages, so they reach it in the order they are added.
void Localization::languageAdded(const std::shared_ptr<LocLanguage>& language) {
    if (_mcComboBox) _mcComboBox->addLang(language);
}

void Localization::languageChanged(const std::shared_ptr<LocLanguage>& language) {
    if (_mcComboBox) _mcComboBox->redrawChosenLang(language);
}

}  // namespace loc
