#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace loc {

// Decodes the bytes of a translation document as UTF-8 text: a leading byte-order mark is
// dropped and every malformed sequence becomes U+FFFD, so the text is always valid UTF-8.
std::string decodeDocument(std::string_view bytes);

// A document past this is not one of ours; it is refused rather than fitted for minutes.
constexpr std::size_t kMaxDocumentBytes = 8u << 20;

// Reads and decodes one document file. Throws std::runtime_error when the file cannot be
// read: the documents ship with the game, so a missing one is a broken installation.
std::string readDocument(const std::filesystem::path& file);
// The document's bytes as stored, byte-order mark included.
std::string readDocumentBytes(const std::filesystem::path& file);

}  // namespace loc
