/*
 * Loads translation documents and turns their bytes into valid UTF-8 text. readDocument joins both
 * steps, while readDocumentBytes alone leaves the content undecoded.
 */
#include "localization/DocumentFiles.h"

#include <unicode/utf8.h>

#include <stdexcept>

#include "runtime/util/RegularFile.h"

namespace loc {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void appendCodePoint(std::string& out, UChar32 c) {
    char buf[U8_MAX_LENGTH];
    int32_t length = 0;
    // This macro checks nothing, which is fine here because the decoding loop passes only valid
    // code points or U+FFFD.
    U8_APPEND_UNSAFE(buf, length, c);
    out.append(buf, static_cast<std::size_t>(length));
}

}  // namespace

std::string decodeDocument(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    std::string text;
    text.reserve(bytes.size());
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        // Moves i forward by at least one byte, so the loop ends on malformed input too. A stray
        // 0xFF becomes the three bytes of U+FFFD, so the text can outgrow the space reserved.
        U8_NEXT_OR_FFFD(s, i, length, c);
        appendCodePoint(text, c);
    }
    return text;
}

std::string readDocumentBytes(const std::filesystem::path& path) {
    rt::ReadResult read = rt::readRegularFile(path, kMaxDocumentBytes);
    // An empty error text is reported as a file that doesn't exist.
    if (read.status != rt::ReadStatus::Ok)
        throw std::runtime_error("cannot read translation document " + path.string() + ": " +
                                 (read.error.empty() ? "no such file" : read.error));
    return std::move(read.bytes);
}

std::string readDocument(const std::filesystem::path& file) {
    return decodeDocument(readDocumentBytes(file));
}

}  // namespace loc
