#pragma once
#include <string>
#include <vector>

namespace rt {
class Library;
}

namespace loc {

// Every text the game shows, with the field it is fitted into: key, case mode, line limit
// and the field's box and font size. The label buttons' scripts, the reviewers' contact
// sheets and the fitting tests all walk this one list.
struct ShownText {
    const char* key;
    const char* toCase;
    int maxLines;
    // The editor symbol whose text field kShownTextField shows the text; its box comes
    // from the scene data. Null for a text laid out in code, whose box is given here.
    const char* symbol = nullptr;
    double width = 0, height = 0;
    int size = 0;
};

inline constexpr const char* kShownTextField = "txt";

// The list as written: symbol texts carry no box of their own.
const std::vector<ShownText>& shownTextList();

// The list with every symbol text's box and font size read from the library's scene data.
// Throws std::runtime_error when a listed symbol or its text field is missing.
std::vector<ShownText> shownTexts(const rt::Library& library);

}  // namespace loc
