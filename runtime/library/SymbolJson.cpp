#include "runtime/library/SymbolJson.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace rt {
namespace {

using nlohmann::json;

std::uint32_t parseColor(const json& v) {
    if (v.is_number()) return v.get<std::uint32_t>();
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    return static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
}

void readTransform(const json& j, TransformKey& k) {
    auto opt = [&](const char* key, std::optional<double>& out) {
        if (j.contains(key)) out = j.at(key).get<double>();
    };
    opt("x", k.x), opt("y", k.y), opt("scaleX", k.scaleX), opt("scaleY", k.scaleY);
    opt("rotation", k.rotation), opt("alpha", k.alpha);
    if (j.contains("scale")) k.scaleX = k.scaleY = j.at("scale").get<double>();
    k.ease = j.value("ease", "");
}

TextSpec readText(const json& j) {
    TextSpec t;
    t.width = j.value("width", 100.0);
    t.height = j.value("height", 30.0);
    t.format.font = j.value("font", std::string("Noto Sans"));
    t.format.size = j.value("size", 24);
    t.format.bold = j.value("bold", false);
    if (j.contains("color")) t.format.color = parseColor(j.at("color"));
    const std::string align = j.value("align", std::string("left"));
    t.format.align = align == "center"  ? TextAlign::Center
                     : align == "right" ? TextAlign::Right
                                        : TextAlign::Left;
    t.text = j.value("text", std::string());
    t.selectable = j.value("selectable", false);
    return t;
}

Placement readPlacement(const json& j, int frames) {
    Placement p;
    if (j.contains("clip")) {
        p.kind = Placement::Kind::Clip, p.ref = j.at("clip").get<std::string>();
    } else if (j.contains("art")) {
        p.kind = Placement::Kind::Art, p.ref = j.at("art").get<std::string>();
    } else if (j.contains("text")) {
        p.kind = Placement::Kind::Text, p.text = readText(j.at("text"));
    } else if (j.contains("rect")) {
        p.kind = Placement::Kind::Rect;
        const auto& r = j.at("rect");
        p.rect.rect = {r.at(0).get<double>(), r.at(1).get<double>(), r.at(2).get<double>(),
                       r.at(3).get<double>()};
        p.rect.color = j.contains("color") ? parseColor(j.at("color")) : 0;
        p.rect.alpha = j.value("fillAlpha", 0.0);
    } else {
        throw std::runtime_error("placement needs clip, art, text or rect");
    }
    p.name = j.value("name", std::string());
    if (j.contains("frames")) {
        const auto& f = j.at("frames");
        if (f.is_number())
            p.from = p.to = f.get<int>();
        else
            p.from = f.at(0).get<int>(), p.to = f.at(1).get<int>();
    } else {
        p.from = 1, p.to = frames;
    }
    p.base.frame = p.from;
    readTransform(j, p.base);
    p.visible = j.value("visible", true);
    if (j.contains("mouseEnabled")) p.mouseEnabled = j.at("mouseEnabled").get<bool>();
    if (j.contains("mouseChildren")) p.mouseChildren = j.at("mouseChildren").get<bool>();
    if (j.contains("keys")) {
        for (const auto& kj : j.at("keys")) {
            TransformKey k;
            k.frame = kj.at("f").get<int>();
            readTransform(kj, k);
            p.keys.push_back(k);
        }
        std::sort(p.keys.begin(), p.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    }
    return p;
}

}  // namespace

Symbol parseSymbol(const std::string& name, const json& j) {
    Symbol s;
    s.name = name;
    s.frames = j.value("frames", 1);
    if (j.contains("labels"))
        for (auto& [label, frame] : j.at("labels").items()) s.labels[label] = frame.get<int>();
    if (j.contains("children")) {
        for (const auto& c : j.at("children")) {
            try {
                s.placements.push_back(readPlacement(c, s.frames));
            } catch (const std::exception& e) {
                throw std::runtime_error("symbol " + name + ": " + e.what());
            }
        }
    }
    for (const auto& p : s.placements) s.frames = std::max(s.frames, p.to);
    return s;
}

}  // namespace rt
