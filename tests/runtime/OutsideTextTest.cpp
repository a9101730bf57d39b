// Text from the network is bounded before it reaches a layout.
#include <gtest/gtest.h>

#include <string>

#include "runtime/text/OutsideText.h"

namespace {

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Built by appending: GCC 12 warns falsely on a literal + a string.
template <typename... Parts>
std::string join(const Parts&... parts) {
    // Parts are appended left to right into one buffer, so literals and strings can be mixed in a
    // call.
    std::string out;
    (out.append(parts), ...);
    return out;
}

// Neither takes up a place of its own on screen: an accent that combines with the letter before
// it, and the zero-width joiner that glues emoji together.
const std::string kAcute = "\u0301", kZwj = "\u200d";

TEST(OutsideText, MarksPerBaseAndLengthAreBounded) {
    // The length follows the constant, so the expected strings move with it. A joiner uses up the
    // allowance like a mark, which is why the joiner case keeps only half as many pairs.
    const std::string eight = repeat(kAcute, rt::kMaxMarksPerBase);
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"plain text", "Bakery Dash", "Bakery Dash"},
        {"real stacked marks", "Vie\u0323\u0302t", "Vie\u0323\u0302t"},
        {"emoji joined by joiners", "\U0001F468\u200d\U0001F469\u200d\U0001F467",
         "\U0001F468\u200d\U0001F469\u200d\U0001F467"},
        {"60 000 marks on one letter", join("a", repeat(kAcute, 60'000), "b"),
         join("a", eight, "b")},
        {"marks at the start", join(repeat(kAcute, 20), "x"), join(eight, "x")},
        {"joiners between the marks", join("a", repeat(kZwj + kAcute, 100)),
         join("a", repeat(kZwj + kAcute, rt::kMaxMarksPerBase / 2))},
        {"each letter its own marks", repeat(join("a", eight), 3), repeat(join("a", eight), 3)},
        {"bytes that are no UTF-8", join("a\xff\xfe", kAcute), join("a\xff\xfe", kAcute)},
        {"at the length", std::string(30, 'x'), std::string(30, 'x')},
        {"past the length", std::string(300'000, 'x'), join(std::string(30, 'x'), "\u2026")},
        {"cut between characters", repeat("\u00e9", 31), join(repeat("\u00e9", 30), "\u2026")},
        {"marks dropped do not count", join("a", repeat(kAcute, 50), std::string(21, 'b')),
         join("a", eight, std::string(21, 'b'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit of 30 counts characters, not bytes: 31 two-byte letters are cut to 30, and the
        // ellipsis comes on top. Dropped marks are not counted: 1 + 50 + 21 would be 72 and cut,
        // yet the expected text has no ellipsis.
        EXPECT_EQ(rt::boundOutsideText(c.in, 30), c.out);
    }
}

}  // namespace
