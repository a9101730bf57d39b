/*
 * One forward pass decodes the text a character at a time, tells marks from the rest, and copies
 * or skips each one's original bytes, so malformed input passes through unchanged.
 */
#include "runtime/text/OutsideText.h"

#include <glib.h>

namespace rt {
namespace {

// The length of the UTF-8 sequence at p and its character, or 1 and -1 for a byte that
// starts none.
std::size_t decode(std::string_view text, std::size_t at, gunichar& c) {
    const auto* p = text.data() + at;
    const gssize left = static_cast<gssize>(text.size() - at);
    c = g_utf8_get_char_validated(p, left);
    // -2 means a sequence cut short by the end of the text; stepping one byte keeps the caller's
    // loop moving.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return 1;
    return static_cast<std::size_t>(g_utf8_next_char(p) - p);
}

bool extendsCluster(gunichar c) {
    return g_unichar_ismark(c) || g_unichar_type(c) == G_UNICODE_FORMAT;
}

}  // namespace

std::string boundOutsideText(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    out.reserve(text.size());
    std::size_t characters = 0, marks = 0;
    for (std::size_t at = 0; at < text.size();) {
        gunichar c = 0;
        const std::size_t n = decode(text, at, c);
        const bool valid = c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2);
        const bool mark = valid && extendsCluster(c);
        // An invalid byte also restarts the count; after one letter, ten marks lose the ninth and
        // tenth.
        marks = mark ? marks + 1 : 0;
        if (!mark || marks <= kMaxMarksPerBase) {
            // Tested only before keeping another character, so a text of exactly maxCharacters
            // gets no ellipsis: with 3, "abc" stays and "abcd" becomes "abc…". Kept marks count,
            // dropped ones do not.
            if (characters == maxCharacters) {
                out += "\u2026";
                break;
            }
            out.append(text.substr(at, n));
            ++characters;
        }
        at += n;
    }
    return out;
}

}  // namespace rt
