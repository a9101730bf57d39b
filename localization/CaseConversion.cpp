/*
 * Changes the case of UTF-8 text by decoding it to an ICU string, mapping it and encoding it back.
 * The root locale keeps results independent of the device's language, so "i" becomes "I" even on a
 * Turkish device. The two upper-first functions step by code point, which keeps surrogate pairs
 * whole, and differ in what starts a word and which letters can be raised.
 */
#include "localization/CaseConversion.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace loc {
namespace {

std::string toUtf8(const icu::UnicodeString& u) {
    std::string out;
    u.toUTF8String(out);
    return out;
}

}  // namespace

std::string toUpperCase(const std::string& utf8) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8);
    return toUtf8(u.toUpper(icu::Locale::getRoot()));
}

std::string toLowerCase(const std::string& utf8) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8);
    return toUtf8(u.toLower(icu::Locale::getRoot()));
}

std::string upFirstAsciiAfterWhitespace(const std::string& utf8, bool all) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8);
    icu::UnicodeString out;
    bool raised = false;
    UChar32 previous = 0;
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
        const UChar32 c = u.char32At(i);
        const bool wordStart = i == 0 || u_isUWhiteSpace(previous);
        // A word start outside a-z is passed over without setting raised, so "über alles" with all
        // off becomes "über Alles".
        if (c >= 'a' && c <= 'z' && wordStart && (all || !raised)) {
            out.append(static_cast<UChar32>(c - 'a' + 'A'));
            raised = true;
        } else {
            out.append(c);
        }
        previous = c;
    }
    return toUtf8(out);
}

std::string upFirstAfterSpace(const std::string& utf8, bool all) {
    // A space is put before the text so that its first character counts as following one.
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(" " + utf8);
    icu::UnicodeString out;
    bool raised = false;
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
        const UChar32 c = u.char32At(i);
        const int32_t prev = i == 0 ? -1 : u.moveIndex32(i, -1);
        // Requiring c to be no space makes a run of spaces count once, at the character after it.
        const bool afterSpace = prev >= 0 && u.char32At(prev) == ' ' && c != ' ';
        if (afterSpace && (all || !raised)) {
            // The mapping works on a string because one character can become several: "ß" turns
            // into "SS".
            icu::UnicodeString one(c);
            out.append(one.toUpper(icu::Locale::getRoot()));
            raised = true;
        } else {
            out.append(c);
        }
    }
    // Cuts off the space added at the front. It is there even for empty input, which therefore
    // gives an empty result.
    return toUtf8(out.tempSubString(1));
}

}  // namespace loc
