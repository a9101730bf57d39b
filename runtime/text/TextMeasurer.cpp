/*
 * Answers size and boundary queries from two maps that share one key format, laying the text out
 * only on a miss. A miss in positions() also stores the size, so a later measure() of that text
 * needs no layout, but measure() stores no positions. The maps take no lock here.
 */
#include "runtime/text/TextMeasurer.h"

#include <pango/pangocairo.h>

#include "runtime/text/TextLayout.h"

namespace rt {

std::string TextMeasurer::keyOf(const std::string& text, const TextFormat& f,
                                const std::string& language) {
    std::string k;
    k.reserve(text.size() + f.font.size() + language.size() + 16);
    k += f.font;
    k += '\x1f';
    k += std::to_string(f.size);
    // The letter also ends the digits: size 12, bold, "en" gives 12ben.
    k += f.bold ? 'b' : 'n';
    k += language;
    k += '\x1f';
    k += text;
    return k;
}

void TextMeasurer::clear() {
    sizes_.clear();
    positions_.clear();
}

TextMeasurer::Size TextMeasurer::measure(const std::string& text, const TextFormat& format,
                                         const std::string& language) {
    const std::string key = keyOf(text, format, language);
    if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
    if (sizes_.size() >= capacity_) sizes_.clear();
    TextLayout layout(text, format, 0, language);
    ++layouts_;
    return sizes_[key] = {layout.width(), layout.height()};
}

std::shared_ptr<const TextMeasurer::Positions> TextMeasurer::positions(
    const std::string& text, const TextFormat& format, const std::string& language) {
    const std::string key = keyOf(text, format, language);
    if (auto it = positions_.find(key); it != positions_.end()) return it->second;
    // Each entry holds a whole vector, so this map gets an eighth of the capacity: 25000 at the
    // default 200000.
    if (positions_.size() >= capacity_ / 8) positions_.clear();
    TextLayout layout(text, format, 0, language);
    ++layouts_;
    auto p = std::make_shared<Positions>();
    layout.boundaries(p->x, p->simple, p->leftToRight);
    // When full, the size is left out rather than emptying the map for it.
    if (sizes_.size() < capacity_)
        sizes_[key] = {layout.width(), layout.height()};  // one layout serves both
    positions_[key] = p;
    return p;
}

}  // namespace rt
