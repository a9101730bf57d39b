#include "localization/TextFitter.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

#include "runtime/text/TextMeasurer.h"

namespace loc {
namespace {

constexpr int kReferenceSize = 100;

std::vector<std::size_t> codePointStarts(const std::string& s) {
    std::vector<std::size_t> starts;
    for (std::size_t b = 0; b < s.size(); ++b)
        if ((static_cast<unsigned char>(s[b]) & 0xC0) != 0x80) starts.push_back(b);
    return starts;
}

double renderedScale(int size) {
    return std::max(size, 1);
}

}  // namespace

// The wrap pass for one text at one size. A line is a range [first, last] of code points
// of the text; characters replaced by breaks are not part of any line.
class WrapPass {
  public:
    WrapPass(TextFitter& f, const std::string& text, const rt::TextFormat& format, int boxWidth,
             double dScl, const std::string& language)
        : fitter_(f),
          text_(text),
          format_(format),
          boxWidth_(boxWidth),
          dScl_(dScl),
          language_(language) {
        starts_ = codePointStarts(text);
        starts_.push_back(text.size());
        replaced_.assign(count(), false);
        rt::TextFormat ref = format;
        ref.size = kReferenceSize;
        reference_ = f.measurer_.positions(text, ref, language);
    }

    int count() const { return static_cast<int>(starts_.size()) - 1; }

    WrapResult run(DecisionLog* log) {
        int lines = 1;
        int lineStart = 0;
        for (int i = 0; i < count(); ++i) {
            bool over;
            if (isBreak(i)) {
                finished_.push_back({lineStart, i - 1, -1});
                lineStart = i + 1;
            }
            if (startsWithMark(lineStart, i)) {
                // A line that begins with a combining mark is shaped with the text before it
                // as context, so it is measured as part of the whole text.
                ++fitter_.exactChecks_;
                over = threshold(fitter_.measurer_.measure(shownUpTo(i), format_, language_).width);
            } else if (isBreak(i)) {
                over = anyFinishedOver();
            } else {
                over = rangeOver(lineStart, i) || anyFinishedOver();
            }
            int at = -1;
            if (over) {
                ++lines;
                at = lastSpace(i);
                if (at < 0) {
                    at = i;
                    lines += 1000;
                }
                if (at != i) {
                    lineStart = split(at, lineStart);
                } else if (!isBreak(i)) {
                    finished_.push_back({lineStart, i - 1, -1});
                    lineStart = i + 1;
                }
                replaced_[at] = true;
                if (i == count() - 1) unshown_ = at;  // made after the field was last written
            }
            if (log) log->push_back({format_.size, i, over, at});
        }
        return {lines, shown()};
    }

  private:
    struct Line {
        int first, last;
        int over;  // -1 unknown, 0 no, 1 yes
    };

    bool isBreak(int i) const { return text_[starts_[i]] == '\n'; }

    bool isMark(int i) const {
        UChar32 c;
        int32_t at = static_cast<int32_t>(starts_[i]);
        U8_NEXT(text_.data(), at, static_cast<int32_t>(text_.size()), c);
        return c >= 0 && (U_GET_GC_MASK(c) & U_GC_M_MASK);
    }

    // Whether the current line, or a finished one, starts after a break with a mark.
    bool startsWithMark(int lineStart, int i) const {
        if (lineStart > 0 && lineStart <= i && isMark(lineStart)) return true;
        for (const Line& l : finished_)
            if (l.first > 0 && l.first <= l.last && isMark(l.first)) return true;
        return false;
    }

    // The text up to and including code point i with the breaks made so far.
    std::string shownUpTo(int i) const {
        std::string out;
        for (int k = 0; k <= i; ++k) {
            if (replaced_[k])
                out += '\n';
            else
                out.append(text_, starts_[k], starts_[k + 1] - starts_[k]);
        }
        return out;
    }
    bool isSpace(int i) const { return text_[starts_[i]] == ' '; }

    int lastSpace(int i) const {
        for (int k = i; k >= 0; --k)
            if (!replaced_[k] && isSpace(k)) return k;
        return -1;
    }

    // A break at `at`: returns the new start of the current line.
    int split(int at, int lineStart) {
        if (at >= lineStart) {
            finished_.push_back({lineStart, at - 1, -1});
            return at + 1;
        }
        for (std::size_t k = 0; k < finished_.size(); ++k) {
            Line& l = finished_[k];
            if (at < l.first || at > l.last) continue;
            const Line right{at + 1, l.last, -1};
            l = {l.first, at - 1, -1};
            finished_.insert(finished_.begin() + static_cast<long>(k) + 1, right);
            break;
        }
        return lineStart;
    }

    bool anyFinishedOver() {
        for (Line& l : finished_) {
            if (l.over < 0) l.over = rangeOver(l.first, l.last) ? 1 : 0;
            if (l.over) return true;
        }
        return false;
    }

    // Whether the line made of code points first..last is wider than the box.
    bool rangeOver(int first, int last) {
        if (last < first) return threshold(0);
        const double scale = renderedScale(format_.size) / kReferenceSize;
        double estimate, margin;
        if (reference_->simple) {
            estimate = (reference_->x[last + 1] - reference_->x[first]) * scale;
            margin = 0.15 * renderedScale(format_.size) + 0.5;  // kerning at the cut
        } else {
            rt::TextFormat ref = format_;
            ref.size = kReferenceSize;
            estimate = fitter_.measurer_.measure(slice(first, last), ref, language_).width * scale;
            // Scaling is exact up to glyph rounding for most scripts, but mark positioning
            // in some (Thai) is not linear in the size: keep a real margin.
            margin = 0.05 * renderedScale(format_.size) + 0.5;
        }
        const double limit = boxWidth_ + 1 - kWidthMarginPx;
        if ((estimate + margin) * dScl_ < limit) return false;
        if ((estimate - margin) * dScl_ >= limit) return true;
        ++fitter_.exactChecks_;
        return threshold(fitter_.measurer_.measure(slice(first, last), format_, language_).width);
    }

    bool threshold(double width) const {
        return static_cast<long>(std::floor(width * dScl_)) + TextFitter::kWidthMargin > boxWidth_;
    }

    std::string slice(int first, int last) const {
        return text_.substr(starts_[first], starts_[last + 1] - starts_[first]);
    }

    // The text as the field shows it: a replacement made on the last character's step
    // never reaches the field.
    std::string shown() const {
        std::string out;
        out.reserve(text_.size());
        for (int i = 0; i < count(); ++i) {
            if (replaced_[i] && i != unshown_)
                out += '\n';
            else
                out.append(text_, starts_[i], starts_[i + 1] - starts_[i]);
        }
        return out;
    }

    static constexpr double kWidthMarginPx = TextFitter::kWidthMargin;
    TextFitter& fitter_;
    const std::string& text_;
    const rt::TextFormat& format_;
    int boxWidth_;
    double dScl_;
    const std::string& language_;
    std::vector<std::size_t> starts_;
    std::vector<bool> replaced_;
    std::vector<Line> finished_;
    int unshown_ = -1;
    std::shared_ptr<const rt::TextMeasurer::Positions> reference_;
};

// Whether a measured size of the text at format's size satisfies `fits`, decided from the
// text measured once at the reference size and scaled, with a layout at the real size
// only when the scaled value is too close to call. Same text, same shaping: scaling is
// exact up to glyph rounding, which the margin covers.
template <class Test>
bool TextFitter::sizeTest(const std::string& text, const rt::TextFormat& format,
                          const std::string& language, Test fits) {
    rt::TextFormat ref = format;
    ref.size = kReferenceSize;
    const auto at = measurer_.measure(text, ref, language);
    const double scale = renderedScale(format.size) / kReferenceSize;
    const double margin = 0.01 * renderedScale(format.size) + 0.1;
    const double w = at.width * scale, h = at.height * scale;
    const bool low = fits(w - margin, h - margin), high = fits(w + margin, h + margin);
    if (low == high) return low;
    ++exactChecks_;
    const auto exact = measurer_.measure(text, format, language);
    return fits(exact.width, exact.height);
}

WrapResult TextFitter::wrap(const std::string& text, const rt::TextFormat& format, int boxWidth,
                            double dSclX, const std::string& language, DecisionLog* log) {
    rt::TextFormat ref = format;
    ref.size = kReferenceSize;
    measurer_.positions(text, ref, language);  // lays the text out once for both uses below
    // Larger sizes never fit where smaller ones do not: fits(w, h) falls as w and h grow.
    const bool oneLine = sizeTest(text, format, language, [&](double w, double) {
        return static_cast<long>(std::floor(w * dSclX)) + kWidthMargin <= boxWidth;
    });
    if (oneLine) return {1, text};
    WrapPass pass(*this, text, format, boxWidth, dSclX, language);
    return pass.run(log);
}

FitResult TextFitter::fit(const FitRequest& r, DecisionLog* log) {
    if (observer_) observer_(r);
    // Fields stay registered for good and are fitted again on every change: the same
    // request gives the same result, so it is worked out once.
    if (log) return fitAnew(r, log);
    std::string key = r.text;
    key += '\x1f';
    key += r.format.font + '\x1f' + r.language + '\x1f' + (r.format.bold ? "b" : "n");
    for (double v : {r.boxWidth, r.boxHeight, r.dSclX, double(r.maxLines), double(r.size)})
        key += '|' + std::to_string(v);
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;
    if (fits_.size() >= kMaxRemembered) fits_.clear();
    return fits_[key] = fitAnew(r, nullptr);
}

FitResult TextFitter::fitAnew(const FitRequest& r, DecisionLog* log) {
    const int W = static_cast<int>(r.boxWidth), H = static_cast<int>(r.boxHeight);
    rt::TextFormat fmt = r.format;
    FitResult out;
    out.size = r.size;
    out.lines = 10000;
    for (;;) {
        if (++out.steps > kMaxSteps) {
            out.exhausted = true;
            out.text = r.text;
            return out;
        }
        fmt.size = --out.size;
        WrapResult wrapped = wrap(r.text, fmt, W, r.dSclX, r.language, log);
        out.lines = wrapped.lines;
        out.text = std::move(wrapped.text);
        if (out.lines > r.maxLines) continue;
        const bool fits = sizeTest(out.text, fmt, r.language, [&](double w, double h) {
            return h + 5 <= H && w * r.dSclX + 5 <= W;
        });
        if (fits) return out;
    }
}

}  // namespace loc
