// Text fitting: one label, and a full language change (every keyed and area field of the
// game re-fitted, the picker's names included), ours against the literal per-character
// loop on the same requests.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "localization/McComboBox.h"
#include "localization/ShownTexts.h"
#include "localization/TranslateClass.h"
#include "runtime/display/TextField.h"
#include "runtime/library/Library.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/text/TextMeasurer.h"
#include "tests/localization/ReferenceFitter.h"
#include "tests/support/FitRequests.h"

namespace {

// Shared set-up for the language-change benchmarks: a TranslateClass with one field for every text
// that shownTexts lists. Members are destroyed in reverse order, so the fields and this hold on
// cat go before library, whose address cat was given.
struct Catalogue {
    Catalogue()
        : paths(std::filesystem::temp_directory_path() /
                ("nestorine-bench-loc-" + std::to_string(::getpid()))),
          library(std::filesystem::path(NEST_SOURCE_DIR) / "assets") {
        library.loadSymbols();
        loc::registerPickerClasses(library, nullptr);
        cat = loc::TranslateClass::create({paths, &library, "en", library.documentsDir()});
        for (const loc::ShownText& s : loc::shownTexts(library)) {
            auto tf = std::make_shared<rt::TextField>(s.width, s.height);
            rt::TextFormat f;
            f.size = s.size;
            tf->setFormat(f);
            cat->locText(*tf, s.key, s.maxLines, true, s.toCase, true);
            // locText is handed only a reference, so this list holds a share of each field and
            // keeps it alive as long as the Catalogue.
            fields.push_back(tf);
        }
    }
    // Linear search by icon label, null when no language has it. The benchmarks pass the result
    // straight to pick, so the labels in the registrations below must be ones that languages()
    // holds.
    std::shared_ptr<loc::LocLanguage> lang(const std::string& icon) {
        for (const auto& l : cat->languages())
            if (l->iconLabel == icon) return l;
        return nullptr;
    }
    rt::StoragePaths paths;
    rt::Library library;
    std::shared_ptr<loc::TranslateClass> cat;
    std::vector<std::shared_ptr<rt::TextField>> fields;
};

// Both label benchmarks take their request from here, so their times compare the same work. The
// text already has one line break, which uses up both of the two lines allowed.
loc::FitRequest twoLineLabel() {
    return testsupport::fitRequest({.text = "Tippe hier,\num weiterzuspielen",
                                    .width = 300,
                                    .height = 90,
                                    .maxLines = 2,
                                    .language = "de"});
}

void fitLabelOurs(benchmark::State& state) {
    const auto r = twoLineLabel();
    for (auto _ : state) {
        rt::TextMeasurer m;  // nothing measured before: the first fitting of this label
        loc::TextFitter f(m);
        benchmark::DoNotOptimize(f.fit(r));
    }
}

void fitLabelLiteral(benchmark::State& state) {
    const auto r = twoLineLabel();
    for (auto _ : state) benchmark::DoNotOptimize(reference::fit(r, nullptr));
}

// A change into a language whose texts were never fitted.
void changeFirstTime(benchmark::State& state, const char* icon) {
    Catalogue c;
    auto target = c.lang(icon), back = c.lang("en_uk");
    for (auto _ : state) {
        state.PauseTiming();
        // Going back comes before the two clears because it fits texts itself; done after them, it
        // would leave its own results behind and the timed change would no longer start cold.
        c.cat->pick(back);
        c.cat->measurer().clear();
        c.cat->fitter().forget();
        state.ResumeTiming();
        c.cat->pick(target);
    }
    state.counters["fields"] =
        static_cast<double>(c.cat->keyedFields().size() + c.cat->areaFields().size());
}

// Back and forth between two languages fitted before.
void changeSwitchingBack(benchmark::State& state, const char* icon) {
    Catalogue c;
    auto a = c.lang(icon), b = c.lang("en_uk");
    // Both languages are picked once outside the timing, and b last, so b is current when the loop
    // starts.
    c.cat->pick(a);
    c.cat->pick(b);
    bool flip = false;
    // flip turns true on the first pass and picks a, then false and picks b, so each pass is a
    // real change and not a second pick of the current language.
    for (auto _ : state) c.cat->pick((flip = !flip) ? a : b);
}

// The same change with every request fitted by the literal loop instead.
void changeLiteral(benchmark::State& state, const char* icon) {
    Catalogue c;
    std::vector<loc::FitRequest> requests;
    // One real change records the requests to replay. The observer refers to the local vector,
    // which is destroyed before c, so it is taken off again before the timing starts.
    c.cat->fitter().setObserver([&](const loc::FitRequest& r) { requests.push_back(r); });
    c.cat->pick(c.lang(icon));
    c.cat->fitter().setObserver(nullptr);
    for (auto _ : state)
        for (const auto& r : requests) benchmark::DoNotOptimize(reference::fit(r, nullptr));
    state.counters["requests"] = static_cast<double>(requests.size());
}

}  // namespace

BENCHMARK(fitLabelOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(fitLabelLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(changeFirstTime, de, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(changeFirstTime, ar, "ar")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(changeFirstTime, ja, "ja")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(changeFirstTime, th, "th")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(changeSwitchingBack, de, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(changeSwitchingBack, ar, "ar")->Unit(benchmark::kMillisecond);
// One iteration replays every recorded request, so the count is fixed at ten and not left to the
// library's minimum running time.
BENCHMARK_CAPTURE(changeLiteral, de, "de")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(changeLiteral, ar, "ar")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(changeLiteral, th, "th")->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
