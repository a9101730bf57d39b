#pragma once
#include <string>
#include <vector>

namespace loc {

// Every text the game shows, with the field it is fitted into: key, case mode, line limit
// and the field's box and font size. The reviewers' contact sheets and the fitting tests
// both walk this list.
struct ShownText {
    const char* key;
    const char* toCase;
    int maxLines;
    double width, height;
    int size;
};

const std::vector<ShownText>& shownTexts();

}  // namespace loc
