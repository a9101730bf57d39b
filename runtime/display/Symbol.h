#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/text/TextFormat.h"

namespace rt {

// Transform values of a placement at one frame; unset values carry over.
struct TransformKey {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::string ease;  // towards the next key: "" linear, "in", "out", "inout"
};

struct TextSpec {
    double width = 100, height = 30;
    TextFormat format;
    std::string text;
    bool selectable = false;
};

struct RectSpec {
    Rect rect;
    std::uint32_t color = 0;
    double alpha = 0;
};

// One child that the editor placed on a range of frames.
struct Placement {
    enum class Kind { Clip, Art, Text, Rect };
    Kind kind = Kind::Clip;
    std::string ref;   // class name (Clip) or drawing id (Art)
    std::string name;  // instance name, may be empty
    int from = 1, to = 1;
    TransformKey base;
    std::vector<TransformKey> keys;  // sorted by frame, within from..to
    bool visible = true;
    std::optional<bool> mouseEnabled;
    std::optional<bool> mouseChildren;
    TextSpec text;
    RectSpec rect;
    bool animated() const { return !keys.empty(); }
};

struct Symbol {
    std::string name;
    int frames = 1;
    std::map<std::string, int> labels;
    std::vector<Placement> placements;
};

// Interpolated transform of a placement at a frame.
TransformKey transformAt(const Placement& p, int frame);

}  // namespace rt
