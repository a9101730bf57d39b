#include "localization/TextFitter.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/text/TextMeasurer.h"

namespace loc {
namespace {

constexpr int kReferenceSize = 100;

double renderedScale(int size) {
    return std::max(size, 1);
}

}  // namespace

// The wrap pass for one text at one size. A line is a range [first, last] of code points
// of the text; characters replaced by breaks are not part of any line. Everything it
// keeps per character or per line is updated in constant time, so a pass is linear in
// the text: a long text is laid out at the reference size in stretches cut at spaces,
// each only when the pass first reaches it.
class WrapPass {
  public:
    WrapPass(TextFitter& f, const std::string& text, const rt::TextFormat& format, int boxWidth,
             double dScl, const std::string& language)
        : fitter_(f),
          text_(text),
          format_(format),
          boxWidth_(boxWidth),
          dScl_(dScl),
          language_(language),
          starts_(f.codePointsOf(text)) {
        replaced_.assign(count(), false);
        cutIntoStretches();
    }

    int count() const { return static_cast<int>(starts_.size()) - 1; }

    // Whether the text, laid out on one line, is certainly wider than the box: decided from
    // the stretches met so far, without a layout of the whole text. False when it cannot
    // tell, and always for a text of one stretch.
    bool surelyWiderThanTheBox() {
        if (stretches_.size() < 2) return false;
        const double scale = renderedScale(format_.size) / kReferenceSize;
        double sum = 0;
        for (std::size_t k = 0; k < stretches_.size(); ++k) {
            Stretch& s = stretch(k);
            if (s.hasBreak) return false;
            // Shaping differs from the whole text only at the cuts, each after a space.
            sum += fitter_.measurer_.measure(sliceBytes(s.first, s.end - 1), reference(), language_)
                       .width -
                   cutMargin(kReferenceSize);
            const double low = sum * scale - (0.01 * renderedScale(format_.size) + 0.1);
            if (static_cast<long>(std::floor(low * dScl_)) + TextFitter::kWidthMargin > boxWidth_)
                return true;
        }
        return false;
    }

    // Wraps the text; with stopAbove, gives up once more lines than that are certain
    // (the count is then a lower bound and the text unset).
    WrapResult run(DecisionLog* log, int stopAbove = std::numeric_limits<int>::max()) {
        int lines = 1;
        int lineStart = 0;
        for (int i = 0; i < count(); ++i) {
            bool over;
            if (isSpace(i)) spaces_.push_back(i);
            if (isBreak(i)) {
                finish({lineStart, i - 1, -1});
                lineStart = i + 1;
            }
            if (isBreak(i)) {
                over = anyFinishedOver();
            } else {
                over = rangeOver(lineStart, i) || anyFinishedOver();
            }
            int at = -1;
            if (over) {
                ++lines;
                at = spaces_.empty() ? -1 : spaces_.back();
                if (at < 0) {
                    at = i;
                    lines += 1000;
                } else {
                    spaces_.pop_back();
                }
                if (at != i) {
                    lineStart = split(at, lineStart);
                } else if (!isBreak(i)) {
                    finish({lineStart, i - 1, -1});
                    lineStart = i + 1;
                }
                replaced_[at] = true;
                if (i == count() - 1) unshown_ = at;  // made after the field was last written
            }
            if (log) log->push_back({format_.size, i, over, at});
            if (lines > stopAbove && !log) return {lines, std::string()};
        }
        return {lines, shown()};
    }

  private:
    struct Line {
        int first, last;
        int over;  // -1 unknown, 0 no, 1 yes
    };
    // Code points [first, end) laid out alone at the reference size.
    struct Stretch {
        int first, end;
        bool hasBreak = false;
        std::shared_ptr<const rt::TextMeasurer::Positions> pos;
        std::vector<int> nextEdge;  // per code point: the next one whose leading edge differs
    };

    bool isBreak(int i) const { return text_[starts_[i]] == '\n'; }
    bool isSpace(int i) const { return text_[starts_[i]] == ' '; }

    bool isMark(int i) const {
        UChar32 c;
        int32_t at = static_cast<int32_t>(starts_[i]);
        U8_NEXT(text_.data(), at, static_cast<int32_t>(text_.size()), c);
        return c >= 0 && (U_GET_GC_MASK(c) & U_GC_M_MASK);
    }

    rt::TextFormat reference() const {
        rt::TextFormat ref = format_;
        ref.size = kReferenceSize;
        return ref;
    }

    // Kerning between the characters either side of a cut, at a given size.
    static double cutMargin(double size) { return 0.15 * size + 0.5; }

    // A text of up to kStretch code points is one stretch: the whole text, as measured
    // before wrapping. Longer ones are cut after a space that a plain letter follows.
    void cutIntoStretches() {
        const int n = count(), length = fitter_.stretchLength_;
        int first = 0;
        while (first < n) {
            int end = n;
            if (n - first > length) {
                for (int k = first + length; k + 1 < n; ++k)
                    if (isSpace(k) && !isSpace(k + 1) && !isBreak(k + 1) && !isMark(k + 1)) {
                        end = k + 1;
                        break;
                    }
            }
            stretches_.push_back(Stretch{first, end, false, nullptr, {}});
            stretchStarts_.push_back(first);
            first = end;
        }
    }

    Stretch& stretch(std::size_t k) {
        Stretch& s = stretches_[k];
        if (s.pos) return s;
        s.pos = stretches_.size() == 1 ? fitter_.measurer_.positions(text_, reference(), language_)
                                       : fitter_.measurer_.positions(sliceBytes(s.first, s.end - 1),
                                                                     reference(), language_);
        const int n = s.end - s.first;
        s.nextEdge.resize(n);
        const auto& x = s.pos->x;
        for (int j = n - 1; j >= 0; --j)
            s.nextEdge[j] = (j + 1 == n || x[j + 1] != x[j]) ? j + 1 : s.nextEdge[j + 1];
        for (int i = s.first; i < s.end && !s.hasBreak; ++i) s.hasBreak = isBreak(i);
        return s;
    }

    std::size_t stretchOf(int i) const {
        return static_cast<std::size_t>(
                   std::upper_bound(stretchStarts_.begin(), stretchStarts_.end(), i) -
                   stretchStarts_.begin()) -
               1;
    }

    // A line that begins with a combining mark has no place in the stretches' layouts (there
    // the mark clings to the character before it), so it is laid out on its own, after a
    // break as in the whole text: a mark at the very start of a text is shaped without a base
    // (a dotted circle), one after a break is not.
    bool startsWithMark(int first, int last) const {
        return first > 0 && first <= last && isMark(first);
    }

    void finish(const Line& l) { finished_.push_back(l); }

    // A break at `at`: returns the new start of the current line.
    int split(int at, int lineStart) {
        if (at >= lineStart) {
            finish({lineStart, at - 1, -1});
            return at + 1;
        }
        // The break falls in a finished line: the one with the last first <= at.
        auto it = std::upper_bound(finished_.begin(), finished_.end(), at,
                                   [](int v, const Line& l) { return v < l.first; });
        if (it == finished_.begin()) return lineStart;
        --it;
        if (at > it->last) return lineStart;
        const std::size_t k = static_cast<std::size_t>(it - finished_.begin());
        Line& l = finished_[k];
        if (l.over == 1) --overLines_;
        const Line right{at + 1, l.last, -1};
        l = {l.first, at - 1, -1};
        finished_.insert(finished_.begin() + static_cast<long>(k) + 1, right);
        unknownFrom_ = std::min(unknownFrom_, k);
        return lineStart;
    }

    bool anyFinishedOver() {
        if (overLines_ > 0) return true;
        for (std::size_t k = unknownFrom_; k < finished_.size(); ++k) {
            Line& l = finished_[k];
            if (l.over < 0) l.over = rangeOver(l.first, l.last) ? 1 : 0;
            if (l.over) {
                ++overLines_;
                unknownFrom_ = k + 1;
                return true;
            }
        }
        unknownFrom_ = finished_.size();
        return false;
    }

    // The part of a line inside one stretch, at the reference size: its span of leading
    // edges, and how much a cluster cut at either end may add or take away.
    struct Span {
        double width = 0, clusters = 0;
    };
    Span spanIn(Stretch& s, int first, int last) const {
        const auto& x = s.pos->x;
        const int a = first - s.first, b = last + 1 - s.first, n = s.end - s.first;
        Span out{x[b] - x[a], 0};
        if (a > 0 && x[a] == x[a - 1]) out.clusters += x[s.nextEdge[a]] - x[a];
        if (b < n && x[b] == x[b - 1]) out.clusters += x[s.nextEdge[b - 1]] - x[b - 1];
        return out;
    }

    // Whether the line made of code points first..last is wider than the box.
    bool rangeOver(int first, int last) {
        if (last < first) return threshold(0);
        const double scale = renderedScale(format_.size) / kReferenceSize;
        const std::size_t from = stretchOf(first), to = stretchOf(last);
        const bool alone = startsWithMark(first, last);
        bool leftToRight = !alone, simple = true;
        for (std::size_t k = from; k <= to; ++k) {
            const Stretch& s = stretch(k);
            leftToRight = leftToRight && s.pos->leftToRight;
            simple = simple && s.pos->simple;
        }
        double estimate, margin;
        if (leftToRight) {
            Span span;
            for (std::size_t k = from; k <= to; ++k) {
                Stretch& s = stretches_[k];
                const Span part = spanIn(s, std::max(first, s.first), std::min(last, s.end - 1));
                span.width += part.width, span.clusters += part.clusters;
            }
            estimate = span.width * scale;
            // Kerning at the ends and at every cut between stretches, and any cluster the
            // line's ends cut through (ligatures).
            margin = cutMargin(renderedScale(format_.size)) * static_cast<double>(1 + to - from) +
                     (simple ? 0 : span.clusters * scale);
        } else {
            // At the reference size, so that the same line met at the next size is known.
            estimate =
                fitter_.measurer_.measure(lineText(first, last, alone), reference(), language_)
                    .width *
                scale;
            // Scaling is exact up to glyph rounding for most scripts, but mark positioning
            // in some (Thai) is not linear in the size: keep a real margin.
            margin = 0.05 * renderedScale(format_.size) + 0.5;
        }
        const double limit = boxWidth_ + 1 - kWidthMarginPx;
        if ((estimate + margin) * dScl_ < limit) return false;
        if ((estimate - margin) * dScl_ >= limit) return true;
        return threshold(
            fitter_.measurer_.measure(lineText(first, last, alone), format_, language_).width);
    }

    std::string lineText(int first, int last, bool alone) const {
        return alone ? '\n' + slice(first, last) : slice(first, last);
    }

    bool threshold(double width) const {
        return static_cast<long>(std::floor(width * dScl_)) + TextFitter::kWidthMargin > boxWidth_;
    }

    std::string slice(int first, int last) const { return sliceBytes(first, last); }
    std::string sliceBytes(int first, int last) const {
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
    const std::vector<std::size_t>& starts_;  // of every code point, and the text's end
    std::vector<bool> replaced_;
    std::vector<Line> finished_;
    std::vector<int> spaces_;      // spaces not yet replaced, last one on top
    int overLines_ = 0;            // finished lines known to be too wide
    std::size_t unknownFrom_ = 0;  // finished lines before this are known
    int unshown_ = -1;
    std::vector<Stretch> stretches_;
    std::vector<int> stretchStarts_;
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
    const auto exact = measurer_.measure(text, format, language);
    return fits(exact.width, exact.height);
}

// Every trial of a fit wraps the same text: its code points are found once.
const std::vector<std::size_t>& TextFitter::codePointsOf(const std::string& text) {
    if (startsOf_ == text && !starts_.empty()) return starts_;
    startsOf_ = text;
    starts_.clear();
    for (std::size_t b = 0; b < text.size(); ++b)
        if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) starts_.push_back(b);
    starts_.push_back(text.size());
    return starts_;
}

WrapResult TextFitter::wrap(const std::string& text, const rt::TextFormat& format, int boxWidth,
                            double dSclX, const std::string& language, DecisionLog* log) {
    return wrapUpTo(text, format, boxWidth, dSclX, language, log, std::numeric_limits<int>::max());
}

WrapResult TextFitter::wrapUpTo(const std::string& text, const rt::TextFormat& format, int boxWidth,
                                double dSclX, const std::string& language, DecisionLog* log,
                                int stopAbove) {
    WrapPass pass(*this, text, format, boxWidth, dSclX, language);
    if (!pass.surelyWiderThanTheBox()) {
        rt::TextFormat ref = format;
        ref.size = kReferenceSize;
        measurer_.positions(text, ref, language);  // lays the text out once for both uses
        // Larger sizes never fit where smaller ones do not: fits(w, h) falls as w and h grow.
        const bool oneLine = sizeTest(text, format, language, [&](double w, double) {
            return static_cast<long>(std::floor(w * dSclX)) + kWidthMargin <= boxWidth;
        });
        if (oneLine) return {1, text};
    }
    return pass.run(log, stopAbove);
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
        // A trial that needs more lines than allowed is thrown away, so its wrap can stop
        // early (a logged fit runs every decision to the end).
        const int stop = log ? std::numeric_limits<int>::max() : r.maxLines;
        WrapResult wrapped = wrapUpTo(r.text, fmt, W, r.dSclX, r.language, log, stop);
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
