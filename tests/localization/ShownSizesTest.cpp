// Fitted sizes of the shown texts, field by field, as the contact sheets fit them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "localization/ShownTexts.h"
#include "localization/TranslateClass.h"
#include "runtime/display/TextField.h"
#include "runtime/library/Library.h"
#include "runtime/storage/StoragePaths.h"
#include "tests/support/SourceAssets.h"
#include "tests/support/TempDir.h"

namespace {

// The outcome of one fit: the final font size, and the line count taken from the breaks in the
// text.
struct Fitted {
    int size;
    int lines;
};

// Fits the whole list of shown texts in one language after another, using a single engine that is
// switched between them. The fields are made anew for each fit, so a result depends on the
// language and the text's own box and not on what was fitted before.
class ShownSizes : public ::testing::Test {
  protected:
    ShownSizes() {
        library.loadSymbols();
        texts = loc::shownTexts(library);
        // The engine gets no library in its context; the one held here supplies the text list and
        // the documents folder.
        cat = loc::TranslateClass::create({paths, nullptr, "en", library.documentsDir()});
    }
    // Each shown text of the language, fitted into a fresh field of its field's size.
    std::vector<Fitted> fitAll(const std::string& iconLabel) {
        for (const auto& l : cat->languages())
            if (l->iconLabel == iconLabel) cat->pick(l);
        // A label that matches nothing would leave the previous language in place, and its sizes
        // would pass for the requested ones; this check reports it.
        EXPECT_EQ(cat->current()->iconLabel, iconLabel);
        std::vector<Fitted> out;
        for (const loc::ShownText& s : texts) {
            auto tf = std::make_shared<rt::TextField>(s.width, s.height);
            rt::TextFormat f;
            // Sets the size the text is designed for before locText fits it, and the result is
            // then read back from the field's format.
            f.size = s.size;
            f.align = rt::TextAlign::Center;
            tf->setFormat(f);
            cat->locText(*tf, s.key, s.maxLines, true, s.toCase, true);
            const std::string& t = tf->text();
            // One line more than there are breaks, so a text without a break counts as one.
            out.push_back({tf->format().size, 1 + static_cast<int>(std::ranges::count(t, '\n'))});
        }
        return out;
    }

    testsupport::TempDir dir{"shown-sizes"};
    rt::StoragePaths paths{dir.path()};
    rt::Library library{testsupport::sourceAssets()};
    std::vector<loc::ShownText> texts;
    std::shared_ptr<loc::TranslateClass> cat;
};

// Sizes (and line counts above one) in the order of the shown-text list, as every
// language without Arabic letters fitted them before Arabic got line metrics of its own.
TEST_F(ShownSizes, TextsWithoutArabicLettersFitAsBefore) {
    // A row holds 18 entries, one per shown text. "41/2" means size 41 on two lines, and a plain
    // "35" means one line. The "sv" row is mostly two below "en_us", and "fr" and "pl" mostly one,
    // in step with their adjustments in the picker.
    const struct {
        const char* iconLabel;
        const char* sizes;
    } before[] = {
        {"en_us", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 31 27 25"},
        {"da", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 31 27 25"},
        {"de", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 26 27 21"},
        {"en_uk", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 31 27 25"},
        {"es", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 28 27 21"},
        {"es_ar", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 26 27 21"},
        {"es_mx", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 26 27 21"},
        {"fr", "46 30 30 28 30 30 30 42 30 40/2 34 34 40/2 38 28/2 30 23 20"},
        {"it", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 31 27 22"},
        {"pl", "46 30 30 30 30 30 30 42 30 40/2 34 34 40/2 38 28/2 30 26 26"},
        {"hu", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 31 27 21"},
        {"nl", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 26 27 22"},
        {"nb", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 31 27 26"},
        {"br", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 29 27 19"},
        {"pt", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 29 27 19"},
        {"ru", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 31 27 24"},
        {"sv", "45 29 29 29 29 29 29 41 29 39/2 33 33 39/2 37 27/2 28 25 23"},
        {"fi", "47 31 31 31 31 31 31 43 31 41/2 35 35 41/2 39 29/2 31 27 27"},
        {"tr", "47 29 31 31 31 27 31 43 31 41/2 35 35 41/2 39 29/2 26 27 25"},
        {"ms", "47 27 31 31 30 27 31 43 31 41/2 35 35 41/2 39 29/2 26 24 22"},
        {"zh", "44 31 31 31 31 31 31 40 31 41/2 35 35 41/2 39 29/2 31 27 27"},
        {"ja", "44 31 31 31 31 31 31 40 31 41/2 35 35 41/2 39 29/2 31 27 27"},
        {"ko", "44 31 31 31 31 31 31 40 31 41/2 35 35 41/2 39 29/2 31 27 27"},
        {"th", "43 31 31 31 31 31 31 39 30 41/2 35 35 41/2 39 29/2 31 27 27"},
        {"hi", "47 31 31 31 31 31 31 45 31 41/2 35 35 41/2 39 29/2 31 27 27"},
    };
    // The one language without a row is Arabic, so adding a language fails here until it has a row
    // too.
    EXPECT_EQ(std::size(before) + 1, cat->languages().size());
    for (const auto& b : before) {
        SCOPED_TRACE(b.iconLabel);
        std::ostringstream row;
        const auto fitted = fitAll(b.iconLabel);
        for (std::size_t i = 0; i < fitted.size(); ++i) {
            row << (i ? " " : "") << fitted[i].size;
            // Leaves the count out for single lines to match the table: size 41 with 2 lines gives
            // "41/2", size 35 with 1 gives "35".
            if (fitted[i].lines > 1) row << "/" << fitted[i].lines;
        }
        // Comparing the row as one string also catches a text added to or dropped from the list,
        // and a failure shows the new row in the table's own format.
        EXPECT_EQ(row.str(), b.sizes);
    }
}

// The allowance scales with the English size: at 47 it is 7.05, so Arabic may be 40 to 54, and at
// 25 it is 3.75, so 22 to 28.
TEST_F(ShownSizes, ArabicReadsWithinFifteenPercentOfEnglishInEveryField) {
    const auto english = fitAll("en_us");
    const auto arabic = fitAll("ar");
    // Stops before the loop if the counts differ, because the index runs over the English list and
    // is used on both.
    ASSERT_EQ(arabic.size(), english.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        SCOPED_TRACE(texts[i].key);
        EXPECT_LE(std::abs(arabic[i].size - english[i].size), 0.15 * english[i].size)
            << "Arabic " << arabic[i].size << " pt, English " << english[i].size << " pt";
    }
}

}  // namespace
