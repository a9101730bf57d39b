#pragma once
#include <string>

namespace app {

// Numbers typed into a script or a command line: the whole text must be the number, it
// must be finite and within [lo, hi]. Throws std::invalid_argument saying which argument
// and why.
long long wholeArg(const std::string& text, const std::string& what, long long lo, long long hi);
double realArg(const std::string& text, const std::string& what, double lo, double hi);

}  // namespace app
