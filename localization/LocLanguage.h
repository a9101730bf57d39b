#pragma once
#include <string>

namespace loc {

// One registered language. Never changes after construction.
struct LocLanguage {
    // `short_` and `long_` carry a trailing underscore because `short` and `long` are keywords.
    LocLanguage(std::string file, std::string icon, std::string shortName, std::string longName);

    const std::string strFile;    // decoded text of the language's document, not a file name
    const std::string iconLabel;  // frame label of the flag picture, e.g. "en_us"
    const std::string short_;     // two-letter upper-case code, e.g. "EN"; may be shared
    const std::string long_;      // name shown in the language picker, e.g. "Deutsch"
};

}  // namespace loc
