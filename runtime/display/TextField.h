#pragma once
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/text/TextFormat.h"

namespace rt {

class TextLayout;

// A text box: fixed width and height, one format for the whole text (with optional styled
// spans over it), and lines that break only at line breaks in the text unless it wraps.
class TextField : public DisplayObject {
  public:
    TextField(double boxWidth, double boxHeight);
    ~TextField() override;

    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }
    void setBoxSize(double w, double h);

    const std::string& text() const { return text_; }
    void setText(std::string t);
    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& f);
    // Styled spans over the format and wrapping at the box width (both off by default).
    const TextStyle& style() const { return style_; }
    void setStyle(TextStyle s);
    // Language tag for shaping (e.g. "ar", "ja"); empty uses the process default.
    const std::string& language() const { return language_; }
    void setLanguage(std::string lang);

    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }

    // Measured size of the laid-out text in the field's own units.
    double textWidth() const;
    double textHeight() const;
    int missingGlyphs() const;
    const TextLayout& layout() const;

    // Horizontal and vertical scale of the full transform (a and d of the matrix).
    double scaleFactorA() const { return concatenatedMatrix().a; }
    double scaleFactorD() const { return concatenatedMatrix().d; }

    Rect localBounds() const override { return {0, 0, boxW_, boxH_}; }

  private:
    void changed();
    double boxW_, boxH_;
    std::string text_;
    TextFormat format_;
    TextStyle style_;
    std::string language_;
    bool selectable_ = true;
    mutable std::unique_ptr<TextLayout> layout_;
};

}  // namespace rt
