/*
 * Turns the JSON description of a symbol into a Symbol with its frame count, labels and
 * placements. Small typed readers check each value's kind and range and throw through bad;
 * readTransform, readText and readPlacement build on them. parseSymbol sits on top and adds the
 * symbol's name and the child's position to a message as it passes up. The symbol's own frame
 * count has to be read before its children, because a child without frames takes its span from it.
 */
#include "runtime/library/SymbolJson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace rt {
namespace {

using nlohmann::json;

// Far more frames than any timeline holds, small enough that frame arithmetic never
// overflows.
constexpr int kMaxFrame = 1 << 20;

// Every error names the field and shows the value it holds.
[[noreturn]] void bad(const std::string& field, const json& value, const std::string& why) {
    // A long value is cut to 57 characters plus the dots, 60 in all, so a whole object can't flood
    // the message.
    std::string shown = value.dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    throw std::runtime_error("field '" + field + "' = " + shown + ": " + why);
}

double number(const json& v, const std::string& field) {
    if (!v.is_number()) bad(field, v, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) bad(field, v, "expected a finite number");
    return d;
}

// The bounds are inclusive. A number written as 5.0 is a float in JSON and is refused.
int whole(const json& v, const std::string& field, int lo, int hi) {
    if (!v.is_number_integer()) bad(field, v, "expected a whole number");
    // The range is checked on the wide type, so a value too big for int is refused and not
    // truncated by the cast below.
    const auto n = v.get<long long>();
    if (n < lo || n > hi)
        bad(field, v, "expected " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(n);
}

int frame(const json& v, const std::string& field) {
    return whole(v, field, 1, kMaxFrame);
}

std::string text(const json& v, const std::string& field) {
    if (!v.is_string()) bad(field, v, "expected a text");
    return v.get<std::string>();
}

bool flag(const json& v, const std::string& field) {
    if (!v.is_boolean()) bad(field, v, "expected true or false");
    return v.get<bool>();
}

// Tells a missing field apart from one with a wrong value, which the typed readers report.
const json& member(const json& j, const char* key) {
    if (!j.contains(key)) throw std::runtime_error(std::string("field '") + key + "' is missing");
    return j.at(key);
}

// T comes from the fallback, which is why callers pass 100.0 or a std::string and not a bare
// literal of another type. Only an absent key gives the fallback: an explicit null is handed to
// read, and the readers here refuse it.
template <class T, class Read>
T optional(const json& j, const char* key, T fallback, Read read) {
    return j.contains(key) ? read(j.at(key), key) : fallback;
}

const json& object(const json& v, const std::string& field) {
    if (!v.is_object()) bad(field, v, "expected an object");
    return v;
}

// A size of 0 accepts a list of any length, an empty one included.
const json& array(const json& v, const std::string& field, std::size_t size = 0) {
    if (!v.is_array() || (size && v.size() != size))
        bad(field, v, size ? "expected a list of " + std::to_string(size) : "expected a list");
    return v;
}

// 0xRRGGBB as a number, or "#RRGGBB" / "RRGGBB" as text.
std::uint32_t parseColor(const json& v, const std::string& field) {
    // A negative or fractional number is not unsigned, so it is refused before the conversion.
    if (v.is_number()) {
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() > 0xFFFFFFFFu)
            bad(field, v, "expected a colour such as \"#1a2b3c\"");
        return v.get<std::uint32_t>();
    }
    std::string s = text(v, field);
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    // Checking for digits first keeps stoul from throwing its own error or accepting a sign or a
    // prefix, and eight digits are the most that fit in 32 bits. "#1a2b3c" gives 0x1A2B3C.
    if (s.empty() || s.size() > 8 || s.find_first_not_of("0123456789abcdefABCDEF") != s.npos)
        bad(field, v, "expected a colour such as \"#1a2b3c\"");
    return static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
}

// Leaves a field that is not given as an empty optional, so that "not set" stays distinct from 0
// or 1. It does not touch k.frame, which the caller sets.
void readTransform(const json& j, TransformKey& k) {
    auto opt = [&](const char* key, std::optional<double>& out) {
        if (j.contains(key)) out = number(j.at(key), key);
    };
    opt("x", k.x), opt("y", k.y), opt("scaleX", k.scaleX), opt("scaleY", k.scaleY);
    opt("rotation", k.rotation), opt("alpha", k.alpha);
    // Read after scaleX and scaleY so that it wins over both: scaleX 2 with scale 0.5 ends as 0.5
    // on each axis.
    if (j.contains("scale")) k.scaleX = k.scaleY = number(j.at("scale"), "scale");
    k.ease = optional(j, "ease", std::string(), text);
}

TextSpec readText(const json& j) {
    TextSpec t;
    t.width = optional(j, "width", 100.0, number);
    t.height = optional(j, "height", 30.0, number);
    t.format.font = optional(j, "font", std::string("Noto Sans"), text);
    t.format.size = optional(
        j, "size", 24, [](const json& v, const std::string& f) { return whole(v, f, 1, 1000); });
    t.format.bold = optional(j, "bold", false, flag);
    if (j.contains("color")) t.format.color = parseColor(j.at("color"), "color");
    const std::string align = optional(j, "align", std::string("left"), text);
    // Must come before the mapping below, which turns any word other than center and right into
    // Left.
    if (align != "left" && align != "center" && align != "right")
        bad("align", align, "expected left, center or right");
    t.format.align = align == "center"  ? TextAlign::Center
                     : align == "right" ? TextAlign::Right
                                        : TextAlign::Left;
    t.text = optional(j, "text", std::string(), text);
    t.selectable = optional(j, "selectable", false, flag);
    return t;
}

// The kind is chosen by the first key present, in the order clip, art, text, rect; a child with
// both clip and art is a clip. frames is the symbol's declared count and serves as the default end
// of the span.
Placement readPlacement(const json& j, int frames) {
    object(j, "child");
    Placement p;
    if (j.contains("clip")) {
        p.kind = Placement::Kind::Clip, p.ref = text(j.at("clip"), "clip");
    } else if (j.contains("art")) {
        p.kind = Placement::Kind::Art, p.ref = text(j.at("art"), "art");
    } else if (j.contains("text")) {
        // The outer text is an object of settings whose own text field holds the words, as in
        // {"text": {"text": "Hi", "size": 18}}.
        p.kind = Placement::Kind::Text, p.text = readText(object(j.at("text"), "text"));
    } else if (j.contains("rect")) {
        p.kind = Placement::Kind::Rect;
        const auto& r = array(j.at("rect"), "rect", 4);
        p.rect.rect = {number(r[0], "rect"), number(r[1], "rect"), number(r[2], "rect"),
                       number(r[3], "rect")};
        // These two sit beside rect in the child, not inside it. Without fillAlpha the fill has
        // alpha 0.
        p.rect.color = j.contains("color") ? parseColor(j.at("color"), "color") : 0;
        p.rect.alpha = optional(j, "fillAlpha", 0.0, number);
    } else {
        throw std::runtime_error("placement needs clip, art, text or rect");
    }
    p.name = optional(j, "name", std::string(), text);
    if (j.contains("frames")) {
        const auto& f = j.at("frames");
        // A single number means one frame: 5 gives from 5 to 5, while [2, 8] gives 2 to 8 with
        // both ends included.
        if (f.is_number()) {
            p.from = p.to = frame(f, "frames");
        } else {
            array(f, "frames", 2);
            p.from = frame(f[0], "frames"), p.to = frame(f[1], "frames");
            if (p.to < p.from) bad("frames", f, "the last frame comes before the first");
        }
    } else {
        p.from = 1, p.to = frames;
    }
    // The child's own transform fields act as a key at the frame where it enters.
    p.base.frame = p.from;
    readTransform(j, p.base);
    p.visible = optional(j, "visible", true, flag);
    if (j.contains("mouseEnabled")) p.mouseEnabled = flag(j.at("mouseEnabled"), "mouseEnabled");
    if (j.contains("mouseChildren")) p.mouseChildren = flag(j.at("mouseChildren"), "mouseChildren");
    if (j.contains("keys")) {
        for (const auto& kj : array(j.at("keys"), "keys")) {
            TransformKey k;
            // The object check comes first, since a key that is a plain number would otherwise be
            // reported as lacking f.
            k.frame = frame(member(object(kj, "keys"), "f"), "f");
            readTransform(kj, k);
            p.keys.push_back(k);
        }
        // Keys may be written in any order; the placement holds them by ascending frame.
        std::sort(p.keys.begin(), p.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    }
    return p;
}

// Runs while an error is being reported, so it tests each step before reading the name and works
// for a child that is not even an object. Index 0 with the name logo gives "child 1 'logo'".
std::string childName(const json& c, std::size_t index) {
    std::string where = "child " + std::to_string(index + 1);
    if (c.is_object() && c.contains("name") && c.at("name").is_string())
        where += " '" + c.at("name").get<std::string>() + "'";
    return where;
}

}  // namespace

Symbol parseSymbol(const std::string& name, const json& j) {
    Symbol s;
    s.name = name;
    // Covers the symbol's own fields only. Children are read outside it, so their errors don't get
    // the symbol's name put in front twice.
    try {
        object(j, name);
        s.frames = optional(j, "frames", 1, frame);
        if (j.contains("labels"))
            for (auto& [label, at] : object(j.at("labels"), "labels").items())
                s.labels[label] = frame(at, "labels." + label);
    } catch (const std::exception& e) {
        throw std::runtime_error("symbol " + name + ": " + e.what());
    }
    if (j.contains("children")) {
        const json& children = j.at("children");
        if (!children.is_array())
            throw std::runtime_error("symbol " + name + ": field 'children' = " +
                                     children.dump().substr(0, 60) + ": expected a list");
        for (std::size_t i = 0; i < children.size(); ++i) {
            try {
                s.placements.push_back(readPlacement(children[i], s.frames));
            } catch (const std::exception& e) {
                throw std::runtime_error("symbol " + name + ", " + childName(children[i], i) +
                                         ": " + e.what());
            }
        }
    }
    // A child may outlast the declared count: with frames left at 1 and a child on [1, 8], the
    // symbol ends up with 8 frames.
    for (const auto& p : s.placements) s.frames = std::max(s.frames, p.to);
    return s;
}

}  // namespace rt
