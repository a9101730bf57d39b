#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace rt {

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error;  // why it could not be read, for a message
};

// Reads a regular file of at most maxBytes whole. Never blocks on a FIFO or a device and
// never reads past the cap, whatever the path names (links are followed).
ReadResult readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);
// The same for a name in the folder open at dirfd, where a link is not followed but counts
// as no regular file.
ReadResult readRegularFileAt(int dirfd, const std::string& name, std::size_t maxBytes);

}  // namespace rt
