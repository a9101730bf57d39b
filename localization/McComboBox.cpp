/*
 * Shows a language picker whose pop-up of flag buttons fades in while the pointer is over it and
 * out afterwards. The pointer listeners only set a flag; the frame tick does the fading and sets
 * the box's frame. A language added becomes a button in a grid, and a click on it runs the change
 * callback and hides the pop-up. A separate placeholder clip fetches a picker through a finder
 * function when its first frame runs.
 */
#include "localization/McComboBox.h"

#include <cmath>

#include "localization/CaseConversion.h"
#include "localization/LocalizationEngine.h"
#include "runtime/display/Symbol.h"
#include "runtime/display/TextField.h"
#include "runtime/events/InputEvents.h"
#include "runtime/library/Library.h"
#include "runtime/util/DebugLog.h"

namespace loc {
namespace {

bool hasLabel(const rt::Clip& clip, const std::string& label) {
    return clip.symbol() && clip.symbol()->labels.count(label);
}

}  // namespace

// A column count below 1 becomes 1, because addLang divides by it. The pop-up starts transparent
// and gets its parent only in create.
McComboBox::McComboBox(LocalizationEngine* loc, ChangeLang eventChangeLang, int flagColumnNum,
                       std::string alignment)
    : _loc(loc),
      _eventChangeLang(std::move(eventChangeLang)),
      _flagColumnNum(std::max(flagColumnNum, 1)),
      _alignment(std::move(alignment)),
      _selectPopUp(std::make_shared<rt::Container>()) {
    _selectPopUp->setAlpha(0);
    addEventListener(rt::events::MOUSE_OVER, rt::listener(this, "comboOver", [this](rt::Event&) {
                         _selectPopUpShow = true;
                     }));
    addEventListener(rt::events::MOUSE_OUT, rt::listener(this, "comboOut", [this](rt::Event&) {
                         _selectPopUpShow = false;
                     }));
    // Ticks reach only what is on the display, so the picker rests while it is off it.
    addEventListener(rt::events::ENTER_FRAME,
                     rt::listener(this, "comboTick", [this](rt::Event&) { tick(); }));
}

std::shared_ptr<McComboBox> McComboBox::create(rt::Library& library, LocalizationEngine* loc,
                                               ChangeLang change, int flagColumnNum,
                                               const std::string& alignment) {
    auto box = std::make_shared<McComboBox>(loc, std::move(change), flagColumnNum, alignment);
    // Needed before addLang, which creates its buttons from this library and throws without it.
    box->library_ = &library;
    box->setName("mcComboBox");
    library.bind(*box, "LocComboBoxMc");
    box->init();
    box->stop();
    box->addChild(box->_selectPopUp);  // topmost
    return box;
}

void McComboBox::tick() {
    // A hidden or detached picker keeps its fade where it stands.
    if (!visible() || !parent()) return;
    if (_selectPopUpShow) {
        _selectPopUp->setVisible(true);
        if (_selectPopUp->alpha() < 1) _selectPopUp->setAlpha(_selectPopUp->alpha() + kFadeStep);
    } else if (_selectPopUp->alpha() > 0) {
        // The pop-up stays visible while it fades; a later tick that finds alpha at 0 or below
        // hides it.
        _selectPopUp->setAlpha(_selectPopUp->alpha() - kFadeStep);
    } else if (_selectPopUp->visible()) {
        _selectPopUp->setVisible(false);
    }
    // Frame 2 therefore lasts through the fade-out, until the pop-up is really hidden.
    gotoAndStop(_selectPopUp->visible() ? 2 : 1);
}

void McComboBox::addLang(const std::shared_ptr<LocLanguage>& lang) {
    auto btn =
        library_ ? std::dynamic_pointer_cast<LocBtnMc>(library_->create("LocBtnMc")) : nullptr;
    // Reached without a library, or when the created symbol is not a LocBtnMc, the class that
    // registerPickerClasses ties to that name.
    if (!btn) throw std::runtime_error("the library has no language button");
    btn->lang = lang;
    btn->setName("lang_" + lang->iconLabel);
    // Registers the label as an area text, so during the engine's start-up it waits for its fit;
    // the 12 makes that fit start at 13.
    _loc->writeInArea(*btn->need<rt::TextField>("txt"), lang->long_, 1, 12);
    auto msk = btn->need("msk");
    // Weak, because the button holds its mask and the mask holds the listeners; a shared pointer
    // in them would keep the button alive forever.
    std::weak_ptr<LocBtnMc> weak = btn;
    msk->addEventListener(rt::events::CLICK,
                          rt::listener(this, "langPick", [this, weak](rt::Event&) {
                              if (auto b = weak.lock()) pickLanguage(b);
                          }));
    // Builds both hover handlers; a button already on the wanted frame is left alone.
    auto show = [weak](int frame) {
        return [weak, frame](rt::Event&) {
            if (auto b = weak.lock(); b && b->currentFrame() != frame) b->gotoAndStop(frame);
        };
    };
    msk->addEventListener(rt::events::MOUSE_OVER, rt::listener(this, "langOver", show(2)));
    msk->addEventListener(rt::events::MOUSE_OUT, rt::listener(this, "langOut", show(1)));
    auto flag = btn->need<rt::Clip>("flag");
    if (hasLabel(*flag, lang->iconLabel)) {
        flag->gotoAndStop(lang->iconLabel);
    } else {
        // A language without a picture of its own gets this frame and a trace line, and stays
        // selectable.
        flag->gotoAndStop("gg");
        rt::trace("[Localization] flag picture missing for language " + lang->iconLabel);
    }
    _arrBtn.push_back(btn);
    // Counted from 0 and filled row by row: with 3 columns, the fifth button has i = 4 and lands
    // in row 1, column 1.
    const int i = static_cast<int>(_arrBtn.size()) - 1;
    const int row = i / _flagColumnNum;
    const int column = i - row * _flagColumnNum;
    const int w = static_cast<int>(btn->width());
    // Centring uses the full column count, so a last row with fewer buttons still starts at the
    // same left edge.
    const double x = _alignment == LocalizationEngine::MENU_ALIGNMENT_CENTER
                         ? (kListWidth - _flagColumnNum * w) / 2.0 + column * w
                         : static_cast<double>(column * w);
    btn->setPosition(x, kFirstRowY - row * kRowStep);
    _selectPopUp->addChildAt(btn, 0);  // earlier buttons stay drawn over later ones
}

void McComboBox::pickLanguage(const std::shared_ptr<LocBtnMc>& button) {
    // The language changes first; then the pop-up vanishes at once, without a fade, and stays
    // hidden until the next MOUSE_OVER.
    _eventChangeLang(button->lang);
    _selectPopUp->setAlpha(0);
    _selectPopUp->setVisible(false);
    _selectPopUpShow = false;
}

void McComboBox::redrawChosenLang(const std::shared_ptr<LocLanguage>& lang) {
    auto flag = need<rt::Clip>("flag");
    // Without a matching label the flag keeps its present frame.
    if (hasLabel(*flag, lang->iconLabel)) flag->gotoAndStop(lang->iconLabel);
    auto txt = need<rt::TextField>("txt");
    // The first writeInArea call records the centre from this y, and later calls reuse that
    // record, so the label's centre does not drift between languages.
    txt->setY(0);
    _loc->writeInArea(*txt, toUpperCase(lang->long_), 1, 20);
}

TranslationBox_14::TranslationBox_14(FindPicker find) : find_(std::move(find)) {
    addFrameScript(1, [this] { frame1(); });
}

void TranslationBox_14::frame1() {
    stop();
    // The script can run again when the frame is re-entered; a picker already found is kept, while
    // an empty result is looked up anew.
    if (locBox) return;
    while (numChildren() > 0) removeChildAt(0);
    rt = root();
    // With no finder or no picker the placeholder stays empty.
    locBox = find_ ? find_(*rt) : nullptr;
    if (locBox) addChild(locBox);
}

void registerPickerClasses(rt::Library& library, TranslationBox_14::FindPicker find) {
    library.registerClass("LocBtnMc", [] { return std::make_shared<LocBtnMc>(); });
    // Buttons and flags have several frames, so they are stopped on the first until code selects
    // another.
    library.registerFrameScript("LocBtnMc", 1, [](rt::Clip& c) { c.stop(); });
    library.registerFrameScript("LocFlag", 1, [](rt::Clip& c) { c.stop(); });
    library.registerClass("TranslationBox_14",
                          [find] { return std::make_shared<TranslationBox_14>(find); });
}

}  // namespace loc
