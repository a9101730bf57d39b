// Laying out a long privacy policy, its lines broken by '\n' (a paragraph each) or by the
// line separator the policy reader now writes: the first grows with the square of the
// page's length.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/text/TextLayout.h"
#include "shell/PolicyHtml.h"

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

}  // namespace

// Page sizes in KB: a long real policy, and the largest the panel takes.
BENCHMARK(BM_PolicyLayoutNewlines)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolicyLayoutLineSeparators)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
