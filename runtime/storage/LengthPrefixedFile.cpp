/*
 * Converts between text and its length-prefixed bytes, leaving file access to AtomicFile; an
 * unreadable file and a malformed one both read as nullopt.
 */
#include "runtime/storage/LengthPrefixedFile.h"

#include <cstring>
#include <stdexcept>

#include "runtime/storage/AtomicFile.h"

namespace rt {

std::vector<std::uint8_t> LengthPrefixedFile::encode(std::string_view text) {
    if (text.size() > maxBytes)
        throw std::length_error("length-prefixed text is " + std::to_string(text.size()) +
                                " bytes, at most 65535 fit");
    std::vector<std::uint8_t> bytes(text.size() + 2);
    // High byte first: 300 bytes of text is 0x012C, stored as 0x01 then 0x2C.
    bytes[0] = static_cast<std::uint8_t>(text.size() >> 8);
    bytes[1] = static_cast<std::uint8_t>(text.size() & 0xFF);
    if (!text.empty()) std::memcpy(bytes.data() + 2, text.data(), text.size());
    return bytes;
}

std::optional<std::string> LengthPrefixedFile::decode(std::span<const std::uint8_t> bytes) {
    // Must precede the subtraction below, which is unsigned and would wrap for fewer than two
    // bytes.
    if (bytes.size() < 2) return std::nullopt;
    const std::size_t length = (std::size_t{bytes[0]} << 8) | bytes[1];
    if (bytes.size() - 2 != length) return std::nullopt;
    return std::string(bytes.begin() + 2, bytes.end());
}

bool LengthPrefixedFile::write(const std::filesystem::path& path, std::string_view text) {
    return AtomicFile::write(path, encode(text));
}

std::optional<std::string> LengthPrefixedFile::read(const std::filesystem::path& path) {
    // The cap leaves room for the prefix: the longest valid file is 65535 + 2 = 65537 bytes.
    const std::optional<std::string> raw = AtomicFile::read(path, maxBytes + 2);
    if (!raw) return std::nullopt;
    return decode(std::span(reinterpret_cast<const std::uint8_t*>(raw->data()), raw->size()));
}

}  // namespace rt
