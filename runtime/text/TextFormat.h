#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

enum class TextAlign { Left, Center, Right };

// The one character format of a text field.
struct TextFormat {
    std::string font = "Noto Sans";
    int size = 12;  // whole points (scene units)
    bool bold = false;
    std::uint32_t color = 0x000000;
    TextAlign align = TextAlign::Left;
    bool operator==(const TextFormat&) const = default;
};

// A byte range of a text drawn bold and/or in its own colour, over the field's format.
struct TextSpan {
    std::size_t start = 0, end = 0;
    bool bold = false;
    std::optional<std::uint32_t> color{};
    bool operator==(const TextSpan&) const = default;
};

// How a text is laid out beyond its format: styled spans, and wrapping at the box width
// (off: lines break only where the text does).
struct TextStyle {
    std::vector<TextSpan> spans{};
    bool wordWrap = false;
    bool operator==(const TextStyle&) const = default;
};

}  // namespace rt
