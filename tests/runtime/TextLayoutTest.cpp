/*
 * Measures the same texts on a background thread and on the test's own thread at the same time,
 * then once more alone, and expects identical sizes and no missing glyphs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text/TextAhead.h"
#include "runtime/text/TextLayout.h"

namespace {

struct Measured {
    double width, height;
    int missing;
    // Exact, with no tolerance: the same text and format must give the same doubles on either
    // thread.
    bool operator==(const Measured&) const = default;
};

// Sizes no other test uses, so both threads find the font caches empty for them.
std::vector<Measured> measureAll(int firstSize, int lastSize) {
    static const char* texts[] = {"Deutsch", "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2",
                                  "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9",
                                  "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                  "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"};
    std::vector<Measured> out;
    for (int size = firstSize; size <= lastSize; ++size) {
        for (const char* t : texts) {
            rt::TextFormat f;
            f.size = size;
            f.bold = size % 2 == 0;
            const rt::TextLayout layout(t, f, 0, "en-GB");
            out.push_back({layout.width(), layout.height(), layout.missingGlyphs()});
        }
    }
    return out;
}

TEST(TextLayout, LayoutsMadeOnTwoThreadsAtOnceMeasureAsMadeOneAtATime) {
    std::vector<Measured> ahead, here;
    {
        rt::TextAhead behind;
        // The results in ahead are read only after the block has destroyed behind, so the
        // background work must be over by then.
        behind.start([&](const std::stop_token&) { ahead = measureAll(141, 160); });
        here = measureAll(141, 160);
    }
    const std::vector<Measured> alone = measureAll(141, 160);
    EXPECT_EQ(ahead, alone);
    EXPECT_EQ(here, alone);
    for (const Measured& m : alone) EXPECT_EQ(m.missing, 0);
}

}  // namespace
