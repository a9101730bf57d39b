// One translation whose text is a single very long line, fitted into a two-line field:
// wrapping must stay linear in the text however long it is.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "localization/DocumentFiles.h"
#include "localization/TextFitter.h"
#include "runtime/text/TextMeasurer.h"

namespace {

// Words of 1 to 12 letters separated by single spaces, no line break, about `bytes` long.
std::string longLine(std::size_t bytes) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> length(1, 12), letter('a', 'z');
    std::string text;
    text.reserve(bytes + 16);
    while (text.size() < bytes) {
        if (!text.empty()) text += ' ';
        for (int n = length(rng); n > 0; --n) text += static_cast<char>(letter(rng));
    }
    return loc::decodeDocument(text);
}

void fitLongLine(benchmark::State& state) {
    loc::FitRequest r;
    r.text = longLine(static_cast<std::size_t>(state.range(0)) * 1024);
    r.format.bold = true;
    r.boxWidth = 300;
    r.boxHeight = 90;
    r.maxLines = 2;
    r.size = 41;
    r.language = "en";
    for (auto _ : state) {
        rt::TextMeasurer m;  // cold: nothing of this text measured before
        loc::TextFitter f(m);
        benchmark::DoNotOptimize(f.fit(r));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * r.text.size()));
}

}  // namespace

BENCHMARK(fitLongLine)->Arg(4)->Arg(8)->Arg(16)->Arg(96)->Arg(2048)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
