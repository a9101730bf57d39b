#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace shell {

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
