#pragma once
#include <cstdint>
#include <vector>

namespace rt {

struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    double alpha = 1;  // 0..1; values above 1 count as full opacity
    double blurX = 6, blurY = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool operator==(const GlowFilter&) const = default;
};

using FilterList = std::vector<GlowFilter>;

}  // namespace rt
