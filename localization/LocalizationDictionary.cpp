/*
 * Parses a translation document into a sorted key-to-text map and answers lookups from it, turning
 * to a nested reserve map when a text is missing or empty. The parser cuts the document at LF,
 * numbers the lines from 1, drops those that hold no entry and stores the rest. Lookups and the
 * consistency report then read that map. A line without '=' or a missing text is traced under one
 * common prefix and does not stop the work.
 */
#include "localization/LocalizationDictionary.h"

#include <algorithm>

#include "localization/DocumentFiles.h"
#include "runtime/util/DebugLog.h"

namespace loc {
namespace {

// Lengths and the removed line end count code points, so that a document with LF-only line
// ends loses its last character whole instead of leaving a broken UTF-8 sequence.
bool isContinuationByte(char c) {
    // UTF-8 continuation bytes have the top bits 10: in C3 A9, A9 & C0 is 80 but C3 & C0 is C0, so
    // the pair counts as one character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t charCount(std::string_view s) {
    return static_cast<std::size_t>(
        std::ranges::count_if(s, [](char c) { return !isContinuationByte(c); }));
}

std::string_view withoutLastChar(std::string_view s) {
    while (!s.empty() && isContinuationByte(s.back())) s.remove_suffix(1);
    // The loop stopped at a lead or single byte, which goes too; an empty view stays empty.
    if (!s.empty()) s.remove_suffix(1);
    return s;
}

std::string withLineBreaks(std::string_view text) {
    std::string out(text);
    // A backslash alone stands for the line break, so a letter after it stays in the text.
    std::ranges::replace(out, '\\', '\n');
    return out;
}

void traceError(std::string_view what, std::string_view detail) {
    std::string line(LocalizationDictionary::errMsg);
    line.append(what).append(detail);
    rt::trace(line);
}

void traceDeclaration(std::string_view key) {
    std::string line = "public const ";
    line.append(key).append(":String = \"").append(key).append("\";");
    rt::trace(line);
}

using Keys = std::vector<std::string>;

void traceRepeatedKeys(const Keys& keys) {
    // The search covers just the part before i, so {a, b, a} reports index 2 and not index 0; n
    // copies give n - 1 reports.
    for (std::size_t i = keys.size(); i-- > 0;) {
        const auto here = keys.begin() + static_cast<std::ptrdiff_t>(i);
        if (std::find(keys.begin(), here, keys[i]) != here)
            traceError("same constant value: ", keys[i] + " " + keys[i]);
    }
}

void traceKeysWithoutText(const Keys& keys, const LocalizationDictionary::Dic& dic) {
    for (std::size_t i = keys.size(); i-- > 0;) {
        const auto it = dic.find(keys[i]);
        if (it == dic.end() || it->second.empty())
            traceError("text absent for constant: ", keys[i]);
    }
}

void traceTextsWithoutKey(const Keys& keys, const LocalizationDictionary::Dic& dic) {
    for (const auto& entry : dic) {
        if (std::ranges::find(keys, entry.first) == keys.end())
            traceError("useless text: ", entry.first);
    }
}

}  // namespace

std::optional<std::string> LocalizationDictionary::getTxt(std::string_view key) const {
    const auto it = _dic.find(key);
    if (it != _dic.end() && !it->second.empty()) return it->second;
    // Traced before the reserve is asked, so a text found only there still leaves a log line.
    traceError("::getTxt text is absent: ", key);
    if (_reserveDictionary) return _reserveDictionary->getTxt(key);
    if (it == _dic.end()) return std::nullopt;
    return it->second;
}

void LocalizationDictionary::parseAndFillDic(std::string_view text) {
    // Without this, keys that the new document lacks would keep the previous language's text.
    _dic.clear();
    std::size_t number = 1;
    for (std::size_t start = 0;; ++number) {
        const std::size_t end = text.find('\n', start);
        parseLine(text.substr(start, end == std::string_view::npos ? end : end - start), number);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Declaration tracing lasts for one parse; the flag must be set again before the next.
    _generateConstByTrace = false;
}

void LocalizationDictionary::parseLine(std::string_view line, std::size_t number) {
    // Short lines are blank lines (a lone CR) or too short to hold a key and a text.
    if (charCount(line) <= 4) return;
    if (line.front() == '/' || line.front() == ' ') return;
    // The first '=' splits the line, so "a=b=c" has the key "a" and later signs belong to the
    // text.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        traceError("sign '=' not exist in line:", std::to_string(number));
        return;
    }
    storeEntry(line, equals);
    if (_generateConstByTrace) traceDeclaration(line.substr(0, equals));
}

void LocalizationDictionary::storeEntry(std::string_view line, std::size_t equals) {
    // The last character is the CR of the CR LF line end.
    const std::string_view kept = withoutLastChar(line);
    // If '=' is itself the last character, the cut removes it and substr(equals + 1) would start
    // past the end and throw; the text is then empty.
    const std::string_view text =
        kept.size() > equals ? kept.substr(equals + 1) : std::string_view{};
    // A repeated key keeps the text of its last line.
    _dic.insert_or_assign(std::string(line.substr(0, equals)), withLineBreaks(text));
}

void LocalizationDictionary::reserveDictionary(std::string_view documentAsset) {
    if (!_reserveDictionary) _reserveDictionary = std::make_unique<LocalizationDictionary>();
    _reserveDictionary->parseAndFillDic(decodeDocument(documentAsset));
}

void LocalizationDictionary::checkForError(const std::vector<std::string>& declaredKeys) const {
    traceRepeatedKeys(declaredKeys);
    traceKeysWithoutText(declaredKeys, _dic);
    traceTextsWithoutKey(declaredKeys, _dic);
}

}  // namespace loc
