#pragma once
#include <string>

#include "localization/TextFitter.h"

namespace testsupport {

// What a fitting is asked for, named (designated initialisers; any member may be left
// out). The request is bold, as every fitted field is.
struct FitCase {
    std::string text{};
    double width = 0, height = 0;
    int maxLines = 1;
    int startSize = 41;      // the loop lowers it before its first trial
    std::string language{};  // shaping tag; "" for none
    double scaleX = 1;
};

inline loc::FitRequest fitRequest(const FitCase& c) {
    loc::FitRequest r;
    r.text = c.text;
    r.format.bold = true;
    r.boxWidth = c.width;
    r.boxHeight = c.height;
    r.maxLines = c.maxLines;
    r.size = c.startSize;
    r.language = c.language;
    r.dSclX = c.scaleX;
    return r;
}

}  // namespace testsupport
