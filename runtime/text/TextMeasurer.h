#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace rt {

// Exact measurements of laid-out texts (the same layout a text field makes), kept so a
// text measured once is not laid out again while it stays in the cache (emptied whole
// when full). Also the x position of every character
// boundary of a text, for cheap estimates of prefix widths.
class TextMeasurer {
  public:
    struct Size {
        double width = 0, height = 0;
    };
    // Per code point: x of its leading edge within its line, and of the end of each line.
    struct Positions {
        std::vector<double> x;  // size = code points + 1
        // True when every code point is its own cluster in a left-to-right run, so that a
        // prefix measured alone is as wide as in the whole line up to kerning at its end.
        bool simple = true;
        // False for right-to-left runs and combining marks; see TextLayout::boundaries.
        bool leftToRight = true;
    };

    explicit TextMeasurer(std::size_t capacity = 200000) : capacity_(capacity) {}

    Size measure(const std::string& text, const TextFormat& format, const std::string& language);
    // Shared, so a caller keeps them even when the cache is emptied meanwhile.
    std::shared_ptr<const Positions> positions(const std::string& text, const TextFormat& format,
                                               const std::string& language);
    std::size_t layoutsMade() const { return layouts_; }
    std::size_t cached() const { return sizes_.size(); }
    void clear();

  private:
    static std::string keyOf(const std::string& text, const TextFormat& f,
                             const std::string& language);
    std::size_t capacity_;
    std::unordered_map<std::string, Size> sizes_;
    std::unordered_map<std::string, std::shared_ptr<const Positions>> positions_;
    std::size_t layouts_ = 0;
};

}  // namespace rt
