#include "runtime/text/TextLayout.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "runtime/text/FontSet.h"

namespace rt {
namespace {

// The app's own font configuration: the system's fonts, without hinting or embedded
// bitmaps, so that widths scale with the size and match on every machine.
FcConfig* appFontConfig() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    static const char* rules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="font">
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>)";
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules), FcTrue);
    return config;
}

PangoContext* sharedContext() {
    static PangoContext* ctx = [] {
        PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        FcConfig* config = appFontConfig();
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
        FcConfigDestroy(config);
        PangoContext* c = pango_font_map_create_context(map);
        g_object_unref(map);
        // Unhinted metrics keep widths proportional to the size, whatever the scale.
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, opts);
        cairo_font_options_destroy(opts);
        pango_context_set_round_glyph_positions(c, FALSE);
        return c;
    }();
    return ctx;
}

// The font map behind every layout is not thread-safe, so one layout is made, used or
// dropped at a time. A thread filling the font caches ahead keeps out of the others' way:
// it waits while another thread waits for a layout or is in a busy stretch (a frame), so
// that thread is held up by one layout of it at most.
class FontsLock {
  public:
    void lock() {
        if (aheadStop) {
            awaitClear();
            mutex_.lock();
            return;
        }
        if (mutex_.try_lock()) return;
        comeFirst(1);
        mutex_.lock();
        comeFirst(-1);
    }
    // A layout dropped while the turn was held goes before the turn is given up; one dropped
    // just as it was given up is seen afterwards, by whoever holds the turn then.
    void unlock() {
        for (;;) {
            dropDeferred();
            mutex_.unlock();
            if (!hasDeferred() || !mutex_.try_lock()) return;
        }
    }
    // Drops a layout now if no other thread lays out, else by whoever holds the turn when
    // it ends: a text changed on the loop never waits for another thread's layout.
    void drop(PangoLayout* layout) {
        if (mutex_.try_lock()) {
            g_object_unref(layout);
            unlock();
            return;
        }
        {
            const std::lock_guard gate(gate_);
            deferred_.push_back(layout);
        }
        // The holder may have ended its turn meanwhile: then this drops it.
        if (mutex_.try_lock()) unlock();
    }
    // Whether a layout could start now without waiting for another thread's.
    bool free() {
        if (!mutex_.try_lock()) return false;
        mutex_.unlock();
        return true;
    }
    // On a thread filling the caches ahead: until no other comes first, or it is stopped.
    void awaitClear() {
        if (!aheadStop) return;
        const std::stop_callback wake(*aheadStop, [this] {
            const std::lock_guard gate(gate_);
            clear_.notify_all();
        });
        std::unique_lock gate(gate_);
        clear_.wait(gate, [this] { return first_ == 0 || aheadStop->stop_requested(); });
    }
    void comeFirst(int change) {
        const std::lock_guard gate(gate_);
        first_ += change;
        if (first_ == 0) clear_.notify_all();
    }

    // Set on a thread while it fills the caches ahead; it stops giving way once stopped.
    static thread_local const std::stop_token* aheadStop;

  private:
    bool hasDeferred() {
        const std::lock_guard gate(gate_);
        return !deferred_.empty();
    }
    // With the turn held.
    void dropDeferred() {
        std::vector<PangoLayout*> gone;
        {
            const std::lock_guard gate(gate_);
            gone.swap(deferred_);
        }
        for (PangoLayout* l : gone) g_object_unref(l);
    }

    std::mutex mutex_;
    std::mutex gate_;  // guards first_ and deferred_
    std::condition_variable clear_;
    int first_ = 0;  // threads waiting for a layout, and busy stretches
    std::vector<PangoLayout*> deferred_;
};
thread_local const std::stop_token* FontsLock::aheadStop = nullptr;

FontsLock& fontsLock() {
    static auto* lock = new FontsLock;  // never destroyed: a thread may still lay out at exit
    return *lock;
}

using FontsGuard = std::lock_guard<FontsLock>;

PangoAlignment toPango(TextAlign a) {
    switch (a) {
        case TextAlign::Center:
            return PANGO_ALIGN_CENTER;
        case TextAlign::Right:
            return PANGO_ALIGN_RIGHT;
        case TextAlign::Left:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

int countMissing(PangoLayout* layout) {
    int missing = 0;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        if (!run) continue;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i)
            if (run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) ++missing;
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    return missing;
}

bool isMark(const char* s, int left) {
    gunichar c = g_utf8_get_char_validated(s, left);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
    const GUnicodeType t = g_unichar_type(c);
    return t == G_UNICODE_NON_SPACING_MARK || t == G_UNICODE_SPACING_MARK ||
           t == G_UNICODE_ENCLOSING_MARK;
}

}  // namespace

void TextLayout::loadFonts() {
    static std::once_flag once;
    std::call_once(once, [] { const TextLayout first("a", TextFormat{}, 0, "en"); });
}

TextLayout::Ahead::Ahead(std::stop_token stop) : stop_(std::move(stop)) {
    FontsLock::aheadStop = &stop_;
}

TextLayout::Ahead::~Ahead() {
    FontsLock::aheadStop = nullptr;
}

TextLayout::Busy::Busy() {
    fontsLock().comeFirst(1);
}

TextLayout::Busy::~Busy() {
    fontsLock().comeFirst(-1);
}

void TextLayout::findBreaks(const std::string& text, const std::string& language) {
    // Needs no font, so it takes no turn; made ahead, it still keeps out of the way.
    fontsLock().awaitClear();
    const int chars = static_cast<int>(g_utf8_strlen(text.c_str(), -1));
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
    pango_get_log_attrs(text.c_str(), static_cast<int>(text.size()), -1,
                        pango_language_from_string(language.empty() ? nullptr : language.c_str()),
                        attrs.data(), chars + 1);
}

bool TextLayout::turnFree() {
    return fontsLock().free();
}

TextLayout::TextLayout(const std::string& text, const TextFormat& format, double boxWidth,
                       const std::string& language, const TextStyle& style)
    : boxWidth_(boxWidth) {
    const FontsGuard guard(fontsLock());
    layout_ = pango_layout_new(sharedContext());
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, fontFamilies(format.font, language).c_str());
    pango_font_description_set_absolute_size(desc, renderedFontSize(format.size) * PANGO_SCALE);
    pango_font_description_set_weight(desc, format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout_, desc);
    pango_font_description_free(desc);
    const double lineEm = lineHeightEm(text);
    if (!language.empty() || !style.spans.empty() || lineEm > 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (!language.empty())
            pango_attr_list_insert(
                attrs, pango_attr_language_new(pango_language_from_string(language.c_str())));
        if (lineEm > 0)  // over the whole text: every run of its lines, spaces included
            pango_attr_list_insert(
                attrs, pango_attr_line_height_new_absolute(
                           static_cast<int>(lineEm * renderedFontSize(format.size) * PANGO_SCALE)));
        auto insert = [&](PangoAttribute* a, const TextSpan& s) {
            a->start_index = static_cast<guint>(std::min(s.start, text.size()));
            a->end_index = static_cast<guint>(std::min(s.end, text.size()));
            pango_attr_list_insert(attrs, a);
        };
        for (const TextSpan& s : style.spans) {
            if (s.bold) insert(pango_attr_weight_new(PANGO_WEIGHT_BOLD), s);
            if (s.color) {
                const auto c = *s.color;
                auto channel = [c](int shift) {
                    return static_cast<guint16>(((c >> shift) & 0xFF) * 257);
                };
                insert(pango_attr_foreground_new(channel(16), channel(8), channel(0)), s);
            }
        }
        pango_layout_set_attributes(layout_, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD);
    // Without word wrap lines break only where the text does.
    const double wrapWidth = boxWidth - 2 * kGutter;
    pango_layout_set_width(
        layout_, style.wordWrap && wrapWidth > 0 ? static_cast<int>(wrapWidth * PANGO_SCALE) : -1);
    pango_layout_set_alignment(layout_, toPango(format.align));
    pango_layout_set_text(layout_, text.c_str(), static_cast<int>(text.size()));
    PangoRectangle logical;
    pango_layout_get_extents(layout_, nullptr, &logical);
    width_ = static_cast<double>(logical.width) / PANGO_SCALE;
    height_ = text.empty() ? 0.0 : static_cast<double>(logical.height) / PANGO_SCALE;
    missing_ = countMissing(layout_);
}

TextLayout::~TextLayout() {
    fontsLock().drop(layout_);
}

void TextLayout::boundaries(std::vector<double>& x, bool& simple, bool& leftToRight) const {
    const FontsGuard guard(fontsLock());
    const char* text = pango_layout_get_text(layout_);
    const int bytes = static_cast<int>(std::strlen(text));
    simple = true;
    leftToRight = true;
    x.clear();
    // Leading edge of each code point from the glyph runs, line by line.
    std::vector<double> edge(bytes + 1, -1);
    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        double pen = 0;
        for (GSList* l = line->runs; l; l = l->next) {
            auto* run = static_cast<PangoGlyphItem*>(l->data);
            if (run->item->analysis.level % 2) simple = leftToRight = false;
            const PangoGlyphString* g = run->glyphs;
            for (int i = 0; i < g->num_glyphs; ++i) {
                const int byte = run->item->offset + g->log_clusters[i];
                if (i > 0 && g->log_clusters[i] == g->log_clusters[i - 1])
                    simple = false;  // several glyphs, one cluster
                if (edge[byte] < 0) edge[byte] = pen;
                pen += static_cast<double>(g->glyphs[i].geometry.width) / PANGO_SCALE;
            }
            const int runEnd = run->item->offset + run->item->length;
            if (runEnd <= bytes) edge[runEnd] = pen;
        }
        const int lineEnd = line->start_index + line->length;
        if (lineEnd <= bytes && edge[lineEnd] < 0) edge[lineEnd] = pen;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // One entry per code point start, plus the end; a code point without an edge of its
    // own shares a cluster with the one before it.
    double last = 0;
    for (int b = 0; b <= bytes; ++b) {
        const bool start = b == bytes || (static_cast<unsigned char>(text[b]) & 0xC0) != 0x80;
        if (!start) continue;
        if (text[b] == '\n' && b > 0) last = edge[b] >= 0 ? edge[b] : last;
        if (edge[b] < 0 && b < bytes && text[b] != '\n') simple = false;
        if (b < bytes && isMark(text + b, bytes - b))
            simple = leftToRight = false;  // marks are shaped with their base
        const double v = edge[b] >= 0 ? edge[b] : last;
        x.push_back(v);
        last = v;
    }
}

std::optional<std::size_t> TextLayout::indexAt(double x, double y) const {
    const FontsGuard guard(fontsLock());
    int index = 0, trailing = 0;
    const bool inside =
        pango_layout_xy_to_index(layout_, static_cast<int>((x - kGutter) * PANGO_SCALE),
                                 static_cast<int>((y - kGutter) * PANGO_SCALE), &index, &trailing);
    if (!inside || index < 0) return std::nullopt;
    return static_cast<std::size_t>(index);
}

void TextLayout::paint(cairo_t* cr) const {
    const FontsGuard guard(fontsLock());
    // Alignment inside the box is ours, since the layout itself does not wrap.
    const double inner = boxWidth_ - 2 * kGutter;
    double dx = kGutter;
    const PangoAlignment a = pango_layout_get_alignment(layout_);
    cairo_save(cr);
    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle lr;
        pango_layout_iter_get_line_extents(it, nullptr, &lr);
        const double lw = static_cast<double>(lr.width) / PANGO_SCALE;
        double x = dx;
        if (a == PANGO_ALIGN_CENTER) x = dx + (inner - lw) / 2;
        if (a == PANGO_ALIGN_RIGHT) x = dx + inner - lw;
        const double baseline =
            static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
        cairo_move_to(cr, x, kGutter + baseline);
        pango_cairo_show_layout_line(cr, line);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    cairo_restore(cr);
}

}  // namespace rt
