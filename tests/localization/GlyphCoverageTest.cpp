#include <gtest/gtest.h>

#include "localization/LanguageTags.h"
#include "localization/ShownTexts.h"
#include "localization/TranslateClass.h"
#include "runtime/library/Library.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/text/TextLayout.h"
#include "tests/support/SourceAssets.h"
#include "tests/support/TempDir.h"

namespace {

// Every shown text, and every language's own name, renders with real glyphs in every
// language: no font fallback ends in boxes.
TEST(GlyphCoverage, EveryShownTextAndEveryLanguageNameHasItsGlyphs) {
    testsupport::TempDir dir("glyphs");
    rt::StoragePaths paths(dir.path());
    rt::Library library(testsupport::sourceAssets());
    library.loadSymbols();
    const auto texts = loc::shownTexts(library);
    auto cat = loc::TranslateClass::create({paths, nullptr, "en", library.documentsDir()});
    rt::TextFormat f;
    f.bold = true;
    f.size = 30;
    // The check itself sees boxes: a private-use character no font covers.
    ASSERT_GT(rt::TextLayout("A\U0010FFFD", f, 0, "en").missingGlyphs(), 0);
    for (const auto& lang : cat->languages()) {
        cat->pick(lang);
        const std::string shaping = loc::shapingLanguage(lang->iconLabel);
        for (const loc::ShownText& s : texts) {
            const std::string text = cat->convertCase(cat->getTxt(s.key).value_or(""), s.toCase);
            ASSERT_FALSE(text.empty()) << lang->iconLabel << " " << s.key;
            EXPECT_EQ(rt::TextLayout(text, f, 0, shaping).missingGlyphs(), 0)
                << lang->iconLabel << " " << s.key;
        }
        for (const auto& other : cat->languages())
            EXPECT_EQ(rt::TextLayout(other->long_, f, 0, shaping).missingGlyphs(), 0)
                << other->long_ << " shown in " << lang->iconLabel;
    }
}

}  // namespace
