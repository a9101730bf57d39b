#pragma once
#include <string>
#include <vector>

namespace rt {
class Library;
}

namespace loc {

inline constexpr const char* kLabelField = "txt";

enum class ShownIn {
    LabelButton,  // a label button's field kLabelField, written by the button's own script
    SymbolField,  // a field of a symbol, written by whoever shows the symbol
    Code,         // a field laid out in code, with the box given in the list
};

// Every text the game shows, with the field it is fitted into: key, case mode, line limit
// and the field's box and font size. The label buttons' scripts, the reviewers' contact
// sheets and the fitting tests all walk this one list; boxes of fields in symbols come
// from the scene data, so there is no second copy of them.
struct ShownText {
    const char* key;
    const char* toCase;
    int maxLines;
    ShownIn in;
    const char* symbol = nullptr;     // LabelButton, SymbolField
    const char* field = kLabelField;  // the field's name in the symbol
    double width = 0, height = 0;     // Code: the box; otherwise read from the symbol
    int size = 0;
};

// The list as written: texts in symbols carry no box of their own.
const std::vector<ShownText>& shownTextList();

// The list with every symbol text's box and font size read from the library's scene data.
// Throws std::runtime_error when a listed symbol or its text field is missing.
std::vector<ShownText> shownTexts(const rt::Library& library);

}  // namespace loc
