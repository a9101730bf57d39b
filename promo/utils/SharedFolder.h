#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/storage/StoragePaths.h"

namespace promo {

// Whether the documents folder, shared by the maker's games, takes files: a probe file in
// the given subfolder is written once. A probe an earlier start left proves it without a
// write, so a full or failing disk does not turn the caches there away.
bool sharedFolderWritable(const rt::StoragePaths& paths, const std::string& directory,
                          const char* probe);

// Files of the overlay cache and the installed-games registry, whose folders the maker's
// other apps share. `file` lies below `root` (a storage root, whose own links are the
// user's); every folder between is opened without following links, so a link planted
// there is refused and logged and nothing is read or written through it.
namespace shared {

std::optional<std::string> read(const std::filesystem::path& root,
                                const std::filesystem::path& file, std::size_t maxBytes);
// Makes the missing folders on the way; the write is atomic.
bool write(const std::filesystem::path& root, const std::filesystem::path& file,
           std::span<const std::uint8_t> bytes);
// Length-prefixed text (rt::LengthPrefixedFile); a text too long for it is refused whole.
std::optional<std::string> readText(const std::filesystem::path& root,
                                    const std::filesystem::path& file);
bool writeText(const std::filesystem::path& root, const std::filesystem::path& file,
               std::string_view text);

}  // namespace shared
}  // namespace promo
