#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/text/TextFormat.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace rt {

// A laid-out text: breaks only at line breaks in the text, lines aligned in the box.
class TextLayout {
  public:
    // Gutter between the box edge and the text, as editor text fields have.
    static constexpr double kGutter = 2.0;

    TextLayout(const std::string& text, const TextFormat& format, double boxWidth,
               const std::string& language, const TextStyle& style = {});
    // Reads the system's font configuration, once; the first layout does it otherwise.
    // Safe from any thread while no layout is being made.
    static void loadFonts();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Widest line and all lines together, in scene units.
    double width() const { return width_; }
    double height() const { return height_; }
    int missingGlyphs() const { return missing_; }
    // x of every code point's leading edge within its line (one more entry for the end of
    // the text); simple is false when any cluster spans several code points or runs right
    // to left, where a prefix alone may be shaped differently. leftToRight is false only for
    // right-to-left runs and combining marks: with shared clusters alone, a prefix differs
    // only in the cluster cut at its end.
    void boundaries(std::vector<double>& x, bool& simple, bool& leftToRight) const;
    // Byte index of the character under a point of the box (left-aligned text), or none
    // when the point is off the text.
    std::optional<std::size_t> indexAt(double x, double y) const;
    // Paints with the box's top left at the current origin.
    void paint(cairo_t* cr) const;

  private:
    PangoLayout* layout_;
    double width_ = 0, height_ = 0;
    double boxWidth_;
    int missing_ = 0;
};

// Font sizes below one point render at one point.
inline double renderedFontSize(int size) {
    return size < 1 ? 1.0 : static_cast<double>(size);
}

}  // namespace rt
