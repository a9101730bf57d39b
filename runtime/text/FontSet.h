#pragma once
#include <string>

namespace rt {

// The families a text is set in: the requested family first, then faces that cover the
// other scripts, in an order chosen by the text's language (CJK faces differ by language).
std::string fontFamilies(const std::string& family, const std::string& language);

// Line height, in ems, for a text that holds Arabic letters; 0 keeps the fonts' own. The
// Arabic face's line (2.11 em) is far taller than its letters, so a text fitted to its box
// by the line would read much smaller than Latin beside it. 1.5 em keeps the Latin ascent
// above the baseline and room below for the letters' tails.
double lineHeightEm(const std::string& text);

}  // namespace rt
