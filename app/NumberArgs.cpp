/*
 * Turns argument text into a checked number or throws. Both parsers use std::from_chars, which
 * ignores the locale, and test in the same order: overflow first, then text that is no number,
 * then the caller's range.
 */
#include "app/NumberArgs.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace app {
namespace {

std::string shown(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

[[noreturn]] void refuse(const std::string& what, const std::string& text, const std::string& why) {
    throw std::invalid_argument(what + ": '" + text + "' " + why);
}

}  // namespace

long long wholeArg(const std::string& text, const std::string& what, long long lo, long long hi) {
    long long v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    // On overflow from_chars leaves v at 0, which may lie within the range, so the error code is
    // tested before v.
    if (ec == std::errc::result_out_of_range)
        refuse(what, text, "is out of range " + std::to_string(lo) + " to " + std::to_string(hi));
    // "12x" parses as 12 but stops at the x, so at differs from end.
    if (ec != std::errc() || at != end || text.empty()) refuse(what, text, "is not a whole number");
    if (v < lo || v > hi)
        refuse(what, text, "is out of range " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

double realArg(const std::string& text, const std::string& what, double lo, double hi) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && at == end && std::isinf(v)))
        refuse(what, text, "is out of range " + shown(lo) + " to " + shown(hi));
    // from_chars accepts "nan", and NaN would pass the range test below, where both comparisons
    // are false.
    if (ec != std::errc() || at != end || text.empty() || std::isnan(v))
        refuse(what, text, "is not a number");
    if (v < lo || v > hi) refuse(what, text, "is out of range " + shown(lo) + " to " + shown(hi));
    return v;
}

}  // namespace app
