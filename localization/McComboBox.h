#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "localization/LocLanguage.h"
#include "runtime/display/Clip.h"

namespace rt {
class Library;
}

namespace loc {

class LocalizationEngine;

// One button of the picker's list: the drawn class with its language.
class LocBtnMc : public rt::Clip {
  public:
    std::shared_ptr<LocLanguage> lang;
};

// The language picker: the current language's flag and name; while the pointer is over
// it, the list of all languages fades in above it.
class McComboBox : public rt::Clip {
  public:
    using ChangeLang = std::function<void(const std::shared_ptr<LocLanguage>&)>;
    static constexpr double kListWidth = 150;
    static constexpr double kFirstRowY = -26;
    static constexpr double kRowStep = 30;
    static constexpr double kFadeStep = 0.5;

    McComboBox(LocalizationEngine* loc, ChangeLang eventChangeLang, int flagColumnNum,
               std::string alignment);
    // Made with the drawn class of its looks; its frame 1 is built.
    static std::shared_ptr<McComboBox> create(rt::Library& library, LocalizationEngine* loc,
                                              ChangeLang change, int flagColumnNum,
                                              const std::string& alignment);

    void addLang(const std::shared_ptr<LocLanguage>& lang);
    void redrawChosenLang(const std::shared_ptr<LocLanguage>& lang);
    // The picker itself once it holds two languages or more.
    McComboBox* INS() { return _arrBtn.size() >= 2 ? this : nullptr; }

    const std::vector<std::shared_ptr<LocBtnMc>>& buttons() const { return _arrBtn; }
    const std::shared_ptr<rt::Container>& selectPopUp() const { return _selectPopUp; }
    bool listWanted() const { return _selectPopUpShow; }

  private:
    void tick();
    void pickLanguage(const std::shared_ptr<LocBtnMc>& button);

    LocalizationEngine* _loc;
    ChangeLang _eventChangeLang;
    int _flagColumnNum;
    std::string _alignment;
    std::shared_ptr<rt::Container> _selectPopUp;
    bool _selectPopUpShow = false;
    std::vector<std::shared_ptr<LocBtnMc>> _arrBtn;
    rt::Library* library_ = nullptr;
};

// The host clip placed on a screen: on its first frame it takes the picker from the
// game's catalogue; a second host takes it from the first.
class TranslationBox_14 : public rt::Clip {
  public:
    using FindPicker = std::function<std::shared_ptr<McComboBox>(rt::DisplayObject& root)>;
    explicit TranslationBox_14(FindPicker find);

    rt::DisplayObject* rt = nullptr;
    std::shared_ptr<McComboBox> locBox;

  private:
    void frame1();
    FindPicker find_;
};

// Binds the picker's drawn classes and the host to the library.
void registerPickerClasses(rt::Library& library, TranslationBox_14::FindPicker find);

}  // namespace loc
