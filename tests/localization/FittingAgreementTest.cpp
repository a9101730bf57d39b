#include <gtest/gtest.h>

#include <map>

#include "localization/CaseConversion.h"
#include "localization/DocumentFiles.h"
#include "localization/ShownTexts.h"
#include "localization/TextFitter.h"
#include "runtime/library/Library.h"
#include "runtime/text/TextMeasurer.h"
#include "tests/localization/ReferenceFitter.h"
#include "tests/support/SourceAssets.h"

namespace {

// The texts the game shows, in their case mode, as the game's engine converts them.
std::string inCase(const std::string& text, const std::string& mode) {
    if (mode == "caseUp") return loc::toUpperCase(text);
    if (mode == "caseLow") return loc::toLowerCase(text);
    if (mode == "caseUpFirst") return loc::upFirstAsciiAfterWhitespace(text, false);
    if (mode == "caseUpFirstAll") return loc::upFirstAsciiAfterWhitespace(text, true);
    return text;
}

struct Language {
    const char* doc;
    const char* lang;
};
const Language kLanguages[] = {
    {"EN", "en"}, {"DA", "da"}, {"DE", "de"}, {"UK", "en"}, {"ES", "es"}, {"AR", "es"},
    {"MX", "es"}, {"FR", "fr"}, {"IT", "it"}, {"PL", "pl"}, {"HU", "hu"}, {"NL", "nl"},
    {"NB", "nb"}, {"BR", "pt"}, {"PT", "pt"}, {"RU", "ru"}, {"SV", "sv"}, {"FI", "fi"},
    {"TR", "tr"}, {"MS", "ms"}, {"ZH", "zh"}, {"JA", "ja"}, {"KO", "ko"}, {"ARA", "ar"},
    {"TH", "th"}, {"HI", "hi"},
};

// Just the key=text lines of a document, enough for the test's own look-ups.
std::map<std::string, std::string> textsOf(const std::string& doc) {
    std::map<std::string, std::string> out;
    const std::string body =
        loc::readDocument(testsupport::sourceDocuments() / ("TranslateClass_" + doc + ".txt"));
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t end = body.find('\n', pos);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        if (line.rfind("IDS_", 0) == 0 && eq != std::string::npos) {
            std::string t = line.substr(eq + 1);
            for (char& c : t)
                if (c == '\\') c = '\n';
            out[line.substr(0, eq)] = t;
        }
        pos = end + 1;
    }
    return out;
}

class FittingAgreement : public ::testing::TestWithParam<Language> {};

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
    const Language lang = GetParam();
    const auto texts = textsOf(lang.doc);
    rt::TextMeasurer measurer;
    rt::Library library(testsupport::sourceAssets());
    library.loadSymbols();
    for (const loc::ShownText& s : loc::shownTexts(library)) {
        const std::string text = inCase(texts.at(s.key), s.toCase);
        loc::FitRequest r;
        r.text = text;
        r.format.bold = true;
        r.language = lang.lang;
        r.boxWidth = s.width;
        r.boxHeight = s.height;
        r.maxLines = s.maxLines;
        r.size = s.size + 1;
        expectSame(r, measurer, std::string(lang.doc) + " " + s.key);
        for (double w : {48.0, 96.0, 150.0, 230.0}) {
            for (int lines : {1, 3}) {
                r.boxWidth = w;
                r.boxHeight = 40.0 * lines + 20;
                r.maxLines = lines;
                r.dSclX = lines == 3 ? 1.1 : 1.0;
                expectSame(r, measurer,
                           std::string(lang.doc) + " " + s.key + " w" + std::to_string(w) + " l" +
                               std::to_string(lines));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, FittingAgreement, ::testing::ValuesIn(kLanguages),
                         [](const auto& p) { return std::string(p.param.doc); });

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
    };
    rt::TextMeasurer m;
    for (const Case& c : cases) {
        loc::FitRequest r;
        r.text = c.text;
        r.format.bold = true;
        r.boxWidth = c.width;
        r.boxHeight = 200;
        r.maxLines = c.maxLines;
        r.size = 41;
        expectSame(r, m, c.text);
    }
}

TEST(Fitting, AWideWordShrinksToOneLineAndATextThatNeverFitsStopsAfterAHundredSteps) {
    rt::TextMeasurer m;
    loc::TextFitter f(m);
    loc::FitRequest r;
    r.text = "SUPERCALIFRAGILISTIC";
    r.format.bold = true;
    r.boxWidth = 160;
    r.boxHeight = 60;
    r.maxLines = 1;
    r.size = 41;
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
