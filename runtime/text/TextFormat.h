#pragma once
#include <cstdint>
#include <string>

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

}  // namespace rt
