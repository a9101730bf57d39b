#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Combining marks (and format characters such as joiners, which extend a cluster the same
// way) kept on one base character. Real text stacks a few; shaping a cluster of thousands
// took seconds.
inline constexpr std::size_t kMaxMarksPerBase = 8;

// Text from outside (the network, files other apps write) made safe to lay out: the marks
// past kMaxMarksPerBase on a base character are dropped, and a text of more than
// maxCharacters characters is cut at a character and ends in "…". Bytes that are not UTF-8
// are kept, one character each, for the layout to replace.
std::string boundOutsideText(std::string_view text, std::size_t maxCharacters);

}  // namespace rt
