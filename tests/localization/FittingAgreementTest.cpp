#include <gtest/gtest.h>

#include <algorithm>

#include "localization/LanguageTags.h"
#include "localization/ShownTexts.h"
#include "localization/TextFitter.h"
#include "localization/TranslateClass.h"
#include "runtime/library/Library.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/text/TextMeasurer.h"
#include "tests/localization/ReferenceFitter.h"
#include "tests/support/FitRequests.h"
#include "tests/support/SourceAssets.h"
#include "tests/support/TempDir.h"

namespace loc {
// Test names and failures show the language, not the row's bytes.
void PrintTo(const LanguageRow& row, std::ostream* os) {
    *os << row.document;
}
}  // namespace loc

namespace {

using testsupport::fitRequest;

// Every language of the game's catalogue, its texts as the catalogue gives them and shaped
// in the language the engine sets on its fields.
class FittingAgreement : public ::testing::TestWithParam<loc::LanguageRow> {};

void expectSame(const loc::FitRequest& r, rt::TextMeasurer& m, const std::string& what) {
    loc::DecisionLog fast, slow;
    loc::TextFitter fitter(m);
    const loc::FitResult a = fitter.fit(r, &fast);
    const loc::FitResult b = reference::fit(r, &slow);
    ASSERT_EQ(a.size, b.size) << what;
    ASSERT_EQ(a.text, b.text) << what;
    ASSERT_EQ(a.lines, b.lines) << what;
    ASSERT_EQ(a.steps, b.steps) << what;
    ASSERT_EQ(fast.size(), slow.size()) << what;
    for (std::size_t i = 0; i < fast.size(); ++i)
        ASSERT_EQ(fast[i], slow[i]) << what << " decision " << i << " at size " << slow[i].size
                                    << " char " << slow[i].index;
}

TEST_P(FittingAgreement, EveryShownTextAtItsFieldAndOverASweepOfWidths) {
    const loc::LanguageRow& row = GetParam();
    testsupport::TempDir dir("fitting");
    rt::StoragePaths paths(dir.path());
    rt::Library library(testsupport::sourceAssets());
    library.loadSymbols();
    auto cat = loc::TranslateClass::create({paths, nullptr, "en", library.documentsDir()});
    const auto& langs = cat->languages();
    const auto lang = std::find_if(langs.begin(), langs.end(),
                                   [&](const auto& l) { return l->iconLabel == row.iconLabel; });
    ASSERT_NE(lang, langs.end()) << row.iconLabel;
    cat->pick(*lang);
    const std::string shaping = loc::shapingLanguage(row.iconLabel);
    rt::TextMeasurer measurer;
    for (const loc::ShownText& s : loc::shownTexts(library)) {
        const auto shown = cat->getTxt(s.key);
        ASSERT_TRUE(shown) << row.document << " " << s.key;
        loc::FitRequest r = fitRequest({.text = cat->convertCase(*shown, s.toCase),
                                        .width = s.width,
                                        .height = s.height,
                                        .maxLines = s.maxLines,
                                        .startSize = s.size + 1,
                                        .language = shaping});
        expectSame(r, measurer, std::string(row.document) + " " + s.key);
        for (double w : {48.0, 96.0, 150.0, 230.0}) {
            for (int lines : {1, 3}) {
                r.boxWidth = w;
                r.boxHeight = 40.0 * lines + 20;
                r.maxLines = lines;
                r.dSclX = lines == 3 ? 1.1 : 1.0;
                expectSame(r, measurer,
                           std::string(row.document) + " " + s.key + " w" + std::to_string(w) +
                               " l" + std::to_string(lines));
            }
        }
    }
}

// Named after the document ("TranslateClass_EN" -> EN): unique where codes repeat.
INSTANTIATE_TEST_SUITE_P(AllLanguages, FittingAgreement,
                         ::testing::ValuesIn(loc::TranslateClass::languageRows().begin(),
                                             loc::TranslateClass::languageRows().end()),
                         [](const auto& p) {
                             const std::string doc = p.param.document;
                             return doc.substr(doc.find('_') + 1);
                         });

TEST(Fitting, TableOfTrickyTexts) {
    struct Case {
        const char* text;
        double width;
        int maxLines;
    };
    const Case cases[] = {
        {"SUPERCALIFRAGILISTIC", 120, 1},      // one wide word: shrinks, never broken inside
        {"AB CD EFGHIJKLMNOPQRSTU", 90, 3},    // a later overflow breaks an earlier line
        {"a  b   c    d", 30, 3},              // runs of spaces
        {"line one\nline two\nthree", 80, 2},  // breaks from the document
        {"WAVA AVAW TOTO", 70, 2},             // kerning pairs at the cuts
        {"ffi fl ffl office", 60, 2},          // ligatures
        {"", 50, 1},
        {" ", 50, 1},
        {"x", 1, 1},  // never fits: 100 steps, unwrapped
        // Lines that begin with a combining mark, after a wrap or a break of the text.
        {"ab \xCC\x81"
         "cd ef \xCC\x81"
         "gh ij kl",
         40, 3},
        {"Garden\n\xD9\x9A\xD9\x85"
         "ar ty ty ty ty ty",
         60, 3},
        {"cafe\xCC\x81 \xCC\x81\xCC\x81"
         "x y\n\xCC\x81",
         30, 4},
    };
    rt::TextMeasurer m;
    for (const Case& c : cases)
        expectSame(
            fitRequest({.text = c.text, .width = c.width, .height = 200, .maxLines = c.maxLines}),
            m, c.text);
}

TEST(Fitting, ALongTextWithALineThatBeginsWithAMarkAgrees) {
    // A name from the promotion service: every line after the mark's is laid out on its own.
    std::string text = "P\n\xD9\x9A";
    for (int i = 0; i < 30; ++i) text += i % 3 ? "ty|, " : "yyyyyyyy ";
    rt::TextMeasurer m;
    expectSame(fitRequest({.text = text, .width = 150, .height = 200, .maxLines = 6}), m, text);
}

// A name from the promotion service that never fits: its line after the break, which
// begins with a mark, is laid out once per length, not once per length at every size.
TEST(Fitting, ALineThatBeginsWithAMarkCostsNoMoreLayoutsThanAnyOther) {
    const auto layoutsFor = [](const std::string& start) {
        std::string text = "Ba\n" + start;
        for (int i = 0; i < 150; ++i)
            text +=
                "\xD8\xB3\xE0\xB8\x81"
                "ab\xCC\x81";
        rt::TextMeasurer m;
        loc::TextFitter f(m);
        const auto r = f.fit(fitRequest({.text = text,
                                         .width = 150,
                                         .height = 60,
                                         .maxLines = 2,
                                         .startSize = 16,
                                         .language = "ar"}));
        EXPECT_TRUE(r.exhausted);
        return m.layoutsMade();
    };
    const std::size_t plain = layoutsFor("x"), marked = layoutsFor("\xD9\x9A");
    EXPECT_LT(marked, plain * 3 / 2) << plain;
}

TEST(Fitting, AWideWordShrinksToOneLineAndATextThatNeverFitsStopsAfterAHundredSteps) {
    rt::TextMeasurer m;
    loc::TextFitter f(m);
    loc::FitRequest r = fitRequest({.text = "SUPERCALIFRAGILISTIC", .width = 160, .height = 60});
    const auto a = f.fit(r);
    EXPECT_EQ(a.text, r.text);
    EXPECT_EQ(a.lines, 1);
    EXPECT_LT(a.size, 40);

    r.text = "x";
    r.boxWidth = 1;
    const auto b = f.fit(r);
    EXPECT_TRUE(b.exhausted);
    EXPECT_EQ(b.steps, 101);
    EXPECT_EQ(b.size, 41 - 100);
    EXPECT_EQ(b.text, "x");
}

}  // namespace

namespace {

// A long text is estimated from layouts of stretches of it: every decision must be the one
// made from a single layout of the whole text, and a fit that stops counting lines early
// must give the same field.
TEST(Fitting, LongTextsDecideAlikeInStretchesAndWhole) {
    std::string text;
    const char* words[] = {"office", "WAVE", "fluffy", "AVA", "to", "efficient", "Tý", "ok,"};
    for (int i = 0; text.size() < 3000; ++i) text += std::string(words[(i * 7) % 8]) + " ";
    rt::TextMeasurer m;
    for (const auto& [width, lines] : {std::pair{300.0, 2}, {120.0, 40}, {600.0, 200}}) {
        SCOPED_TRACE(width);
        loc::FitRequest r;
        r.text = text;
        r.format.bold = true;
        r.boxWidth = width;
        r.boxHeight = 10000;
        r.maxLines = lines;
        r.size = 30;
        loc::TextFitter whole(m), stretched(m);
        whole.setStretchLength(1 << 20);
        stretched.setStretchLength(64);
        loc::DecisionLog a, b;
        const loc::FitResult x = whole.fit(r, &a), y = stretched.fit(r, &b);
        EXPECT_EQ(x.size, y.size);
        EXPECT_EQ(x.text, y.text);
        EXPECT_EQ(x.lines, y.lines);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i], b[i]) << "decision " << i << " at size " << a[i].size;
        const loc::FitResult quick = stretched.fit(r);
        EXPECT_EQ(quick.size, x.size);
        EXPECT_EQ(quick.text, x.text);
        EXPECT_EQ(quick.steps, x.steps);
    }
}

}  // namespace
