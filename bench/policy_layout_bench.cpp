// Laying out a long privacy policy, its lines broken by '\n' (a paragraph each) or by the
// line separator the policy reader now writes: the first grows with the square of the
// page's length. And a hostile page of combining marks as the panel takes it: bounded,
// converted and laid out, all on the loop's thread.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/text/OutsideText.h"
#include "runtime/text/TextLayout.h"
#include "shell/PolicyHtml.h"
#include "shell/PrivacyPolicy.h"

namespace {

std::string page(std::size_t bytes, const std::string& lineBreak) {
    std::string text;
    while (text.size() < bytes)
        text += "This policy explains what our games collect and why we collect it." + lineBreak +
                lineBreak;
    return text;
}

void layout(benchmark::State& state, const std::string& lineBreak) {
    const std::string text = page(static_cast<std::size_t>(state.range(0)) << 10, lineBreak);
    rt::TextFormat format;
    format.size = 20;
    for (auto _ : state) {
        rt::TextLayout l(text, format, 900, "en", {.wordWrap = true});
        benchmark::DoNotOptimize(l.height());
    }
}

void BM_PolicyLayoutNewlines(benchmark::State& state) {
    layout(state, "\n");
}
void BM_PolicyLayoutLineSeparators(benchmark::State& state) {
    layout(state, shell::kLineBreak);
}

// What PrivacyPolicy::accept does with a page before its text shows.
void acceptPage(benchmark::State& state, const std::string& html) {
    rt::TextFormat format;
    format.size = 20;
    for (auto _ : state) {
        const auto styled = shell::htmlToStyledText(
            rt::boundOutsideText(html, shell::PrivacyPolicy::MAX_PAGE_BYTES),
            shell::PrivacyPolicy::LINK_COLOR);
        rt::TextLayout l(styled.text, format, 900, "en", {.wordWrap = true});
        benchmark::DoNotOptimize(l.height());
    }
}

std::string marks(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += "\u0301";
    return s;
}

// One letter under 60 000 marks (the page that took 11.7 s).
void BM_PolicyAcceptOneLetterOfMarks(benchmark::State& state) {
    std::string html = "<p>a";
    html += marks(60'000);
    html += "</p>";
    html += page(4 << 10, "\n");
    acceptPage(state, html);
}
// The worst the bound lets through: a whole page of letters, each under as many marks as
// it keeps (the argument).
void BM_PolicyAcceptEveryLetterMarked(benchmark::State& state) {
    std::string letter = "a";
    letter += marks(static_cast<std::size_t>(state.range(0)));
    letter += " ";
    std::string html;
    while (html.size() + letter.size() <= shell::PrivacyPolicy::MAX_PAGE_BYTES) html += letter;
    acceptPage(state, html);
}

}  // namespace

BENCHMARK(BM_PolicyAcceptOneLetterOfMarks)->Unit(benchmark::kMillisecond);
// 0: the same page unmarked, one paragraph of 256 KB (its length, not its marks, costs).
BENCHMARK(BM_PolicyAcceptEveryLetterMarked)
    ->Arg(0)
    ->Arg(rt::kMaxMarksPerBase)
    ->Unit(benchmark::kMillisecond);
// Page sizes in KB: a long real policy, and the largest the panel takes.
BENCHMARK(BM_PolicyLayoutNewlines)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolicyLayoutLineSeparators)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
