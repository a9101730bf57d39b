#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace rt {
class TextMeasurer;
}

namespace loc {

// One per-character decision of the wrap pass: at this size, after appending the
// character at this index, the text was too wide (and the break went to breakAt).
struct BreakDecision {
    int size;
    int index;
    bool over;
    int breakAt;  // -1 when not over
    bool operator==(const BreakDecision&) const = default;
};
using DecisionLog = std::vector<BreakDecision>;

struct WrapResult {
    int lines = 1;
    std::string text;
};

struct FitRequest {
    std::string text;       // unwrapped
    rt::TextFormat format;  // bold already on; the size is what the loop lowers
    double boxWidth = 0, boxHeight = 0;
    int maxLines = 1;
    int size = 0;  // the loop lowers it before its first trial
    double dSclX = 1;
    std::string language;
};

struct FitResult {
    int size = 0;      // the last size tried
    std::string text;  // what the field holds when the loop ends
    // Lines of the last trial. A trial that needs more lines than allowed stops counting
    // there unless the fit logs its decisions, so an exhausted fit's count is then only
    // known to be over maxLines.
    int lines = 0;
    int steps = 0;
    bool exhausted = false;  // left after 100 steps with the unwrapped text
};

// The shrink-and-wrap loop of the text fields, computed without laying the text out
// once per character: prefix widths are estimated from layouts of the text in stretches
// and a layout of the prefix itself is made only where the estimate is too close to call.
// Every decision, and so every result, is the one the per-character loop makes (see
// FitResult::lines for the one count it may leave unfinished). Linear in the text.
class TextFitter {
  public:
    static constexpr int kWidthMargin = 0;  // pixels added to a measured width when wrapping
    static constexpr int kMaxSteps = 100;

    explicit TextFitter(rt::TextMeasurer& measurer) : measurer_(measurer) {}

    // Wraps text at format's size into a box of whole width boxWidth.
    WrapResult wrap(const std::string& text, const rt::TextFormat& format, int boxWidth,
                    double dSclX, const std::string& language, DecisionLog* log = nullptr);
    FitResult fit(const FitRequest& request, DecisionLog* log = nullptr);
    // Sees every request (benchmarks replay them through other fitters).
    void setObserver(std::function<void(const FitRequest&)> observer) {
        observer_ = std::move(observer);
    }
    // Code points laid out at once when estimating a long text (tests make it small).
    void setStretchLength(int codePoints) { stretchLength_ = codePoints; }
    void forget() { fits_.clear(); }

  private:
    static constexpr std::size_t kMaxRemembered = 50000;
    FitResult fitAnew(const FitRequest& request, DecisionLog* log);
    const std::vector<std::size_t>& codePointsOf(const std::string& text);
    WrapResult wrapUpTo(const std::string& text, const rt::TextFormat& format, int boxWidth,
                        double dSclX, const std::string& language, DecisionLog* log, int stopAbove);
    template <class Test>
    bool sizeTest(const std::string& text, const rt::TextFormat& format,
                  const std::string& language, Test fits);

    rt::TextMeasurer& measurer_;
    int stretchLength_ = 2048;
    std::string startsOf_;
    std::vector<std::size_t> starts_;
    std::function<void(const FitRequest&)> observer_;
    std::unordered_map<std::string, FitResult> fits_;
    friend class WrapPass;
};

}  // namespace loc
