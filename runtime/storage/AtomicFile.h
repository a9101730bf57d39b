#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/util/RegularFile.h"

namespace rt {

class Folder;

// Whole-file reads and crash-safe whole-file writes: the bytes go to a temporary file in
// the target's folder, are synced, and only then renamed over the target, so a reader
// sees either the old content or the new, never a mix.
class AtomicFile {
  public:
    // Told before a write starts and when it ends, from the writing thread; lets a crash
    // test know which contents a file may hold when the process dies.
    struct WriteWatch {
        std::function<void(const std::filesystem::path&, std::span<const std::uint8_t>)> begin;
        std::function<void(const std::filesystem::path&, bool done)> end;
    };
    enum class Created { Done, Exists, Failed };

    using ReadStatus = rt::ReadStatus;
    using ReadResult = rt::ReadResult;
    static constexpr std::size_t kDefaultMaxBytes = 16u << 20;

    static bool write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
    static bool write(const std::filesystem::path& target, std::string_view text);
    // Writes `name` in a folder held open, so a link planted on the folder's path since it
    // was opened is not followed.
    static bool writeIn(const Folder& dir, const std::string& name,
                        std::span<const std::uint8_t> bytes);
    // Reads `name` in a folder held open; a link there counts as no regular file.
    static ReadResult readIn(const Folder& dir, const std::string& name,
                             std::size_t maxBytes = kDefaultMaxBytes);
    // Like write, but only creates: an existing target is never replaced (Exists).
    static Created create(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
    // Reads a regular file of at most maxBytes. Never blocks on a FIFO or device and never
    // reads more than the cap, whatever the path names.
    static ReadResult readRegular(const std::filesystem::path& path,
                                  std::size_t maxBytes = kDefaultMaxBytes);
    // The bytes of a readable regular file within the cap, else nullopt.
    static std::optional<std::string> read(const std::filesystem::path& path,
                                           std::size_t maxBytes = kDefaultMaxBytes);
    // Temporaries are named <target>.tmp.<pid>.<count>.<random>; a write interrupted by a
    // crash leaves one, and the next write of the target removes those whose writer is gone.
    static bool isTempOf(const std::filesystem::path& target, const std::filesystem::path& file);
    // Removes what interrupted writes of target left behind. Only for a process that holds
    // the folder alone: another writer's temporary would go too.
    static void removeStaleTemps(const std::filesystem::path& target);

    static void setWriteWatch(WriteWatch watch);
};

}  // namespace rt
