/*
 * Holds a text box's inputs and builds its layout only when something asks for it. The setters
 * store a value that differs and call changed(), which drops the layout; the measuring methods go
 * through layout(), which rebuilds it once from the current inputs.
 */
#include "runtime/display/TextField.h"

#include "runtime/text/TextLayout.h"

namespace rt {

TextField::TextField(double boxWidth, double boxHeight)
    : DisplayObject(NodeKind::Text), boxW_(boxWidth), boxH_(boxHeight) {}
// Defined here because the header only forward declares TextLayout, and unique_ptr needs the
// complete type to delete it.
TextField::~TextField() = default;

void TextField::setBoxSize(double w, double h) {
    if (w == boxW_ && h == boxH_) return;
    boxW_ = w, boxH_ = h;
    changed();
}

void TextField::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    changed();
}

void TextField::setFormat(const TextFormat& f) {
    if (f == format_) return;
    format_ = f;
    changed();
}

void TextField::setStyle(TextStyle s) {
    if (s == style_) return;
    style_ = std::move(s);
    changed();
}

void TextField::setLanguage(std::string lang) {
    if (lang == language_) return;
    language_ = std::move(lang);
    changed();
}

void TextField::changed() {
    // References that layout() returned earlier dangle from here on.
    layout_.reset();
    invalidate();
}

const TextLayout& TextField::layout() const {
    if (!layout_) layout_ = std::make_unique<TextLayout>(text_, format_, boxW_, language_, style_);
    return *layout_;
}

double TextField::textWidth() const {
    return layout().width();
}
double TextField::textHeight() const {
    return layout().height();
}
int TextField::missingGlyphs() const {
    return layout().missingGlyphs();
}

}  // namespace rt
