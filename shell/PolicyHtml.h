#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace shell {

// Line breaks of the text. Not '\n': the text layout makes every '\n' a paragraph of its
// own at a cost that grows with the text before it, so a long page with many of them took
// time quadratic in its length (minutes for a megabyte); U+2028 breaks within a paragraph.
inline constexpr const char* kLineBreak = "\u2028";

// An HTML page as plain text with styled spans: paragraphs and line breaks kept, links
// bold and coloured, headings and strong text bold. Scripts, styles and images are dropped.
struct StyledText {
    std::string text;
    std::vector<rt::TextSpan> spans;
    // The address of each link, in the order of its span among the link spans.
    std::vector<std::string> links;
};

StyledText htmlToStyledText(std::string_view html, std::uint32_t linkColor);

}  // namespace shell
