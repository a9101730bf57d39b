#pragma once
#include <string>

namespace rt {

// The families a text is set in: the requested family first, then faces that cover the
// other scripts, in an order chosen by the text's language (CJK faces differ by language).
std::string fontFamilies(const std::string& family, const std::string& language);

}  // namespace rt
