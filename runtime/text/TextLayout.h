#pragma once
#include <memory>
#include <optional>
#include <stop_token>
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
    // Reads the system's font configuration and makes a first layout, once, so that the
    // text libraries have set themselves up (and registered their exit handlers) when it
    // returns; the first layout reads the configuration otherwise. Safe from any thread.
    static void loadFonts();
    // Layouts may be made on any thread; they share the font caches and take turns. A
    // TextAhead's thread lays out only to fill them ahead of the others, keeping out of a
    // Busy stretch of work (start-up, a frame) but for a layout already begun.
    struct Busy {
        Busy();
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };
    // Whether a layout (made, used or dropped) could start now without waiting for another
    // thread's: a frame that would wait draws the last raster of its text instead.
    static bool turnFree();
    // Finds a text's line breaks without a layout and without a turn (on a TextAhead thread,
    // once no one comes first): the word lists some scripts break by (Thai) are read on
    // first use, for the whole process.
    static void findBreaks(const std::string& text, const std::string& language);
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
    friend class TextAhead;
    // While one lives on a thread, that thread's layouts wait while another thread waits
    // for a layout or is Busy, until stop.
    class Ahead {
      public:
        explicit Ahead(std::stop_token stop);
        ~Ahead();
        Ahead(const Ahead&) = delete;
        Ahead& operator=(const Ahead&) = delete;

      private:
        std::stop_token stop_;
    };

    PangoLayout* layout_ = nullptr;
    double width_ = 0, height_ = 0;
    double boxWidth_;
    int missing_ = 0;
};

// Font sizes below one point render at one point.
inline double renderedFontSize(int size) {
    return size < 1 ? 1.0 : static_cast<double>(size);
}

}  // namespace rt
