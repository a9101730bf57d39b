#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A text file laid out as a 16-bit big-endian byte count followed by that many bytes of
// UTF-8. Read and written whole; the write is atomic.
class LengthPrefixedFile {
  public:
    static constexpr std::size_t maxBytes = 0xFFFF;

    // Throws std::length_error past maxBytes rather than cutting the text.
    static std::vector<std::uint8_t> encode(std::string_view text);
    // Nullopt unless the prefix matches the number of bytes that follow it exactly.
    static std::optional<std::string> decode(std::span<const std::uint8_t> bytes);

    static bool write(const std::filesystem::path& path, std::string_view text);
    static std::optional<std::string> read(const std::filesystem::path& path);
};

}  // namespace rt
