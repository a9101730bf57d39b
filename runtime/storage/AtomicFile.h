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

// Whole-file reads and crash-safe whole-file writes: the bytes go to a temporary file in
// the target's folder, are synced, and only then renamed over the target, so a reader
// sees either the old content or the new, never a mix.
class AtomicFile {
  public:
    enum class Step { Open, Write, Sync, Rename };
    // Returns true to make the given step fail; lets tests stand in for a full disk or a
    // crash before the rename.
    using FaultHook = std::function<bool(Step)>;

    using ReadStatus = rt::ReadStatus;
    using ReadResult = rt::ReadResult;
    static constexpr std::size_t kDefaultMaxBytes = 16u << 20;

    static bool write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
    static bool write(const std::filesystem::path& target, std::string_view text);
    // Reads a regular file of at most maxBytes. Never blocks on a FIFO or device and never
    // reads more than the cap, whatever the path names.
    static ReadResult readRegular(const std::filesystem::path& path,
                                  std::size_t maxBytes = kDefaultMaxBytes);
    // The bytes of a readable regular file within the cap, else nullopt.
    static std::optional<std::string> read(const std::filesystem::path& path,
                                           std::size_t maxBytes = kDefaultMaxBytes);
    // Temporaries are named <target>.tmp.<random>; a write interrupted by a crash leaves one.
    static bool isTempOf(const std::filesystem::path& target, const std::filesystem::path& file);
    // Removes what interrupted writes of target left behind. Only for a process that holds
    // the folder alone: another writer's temporary would go too.
    static void removeStaleTemps(const std::filesystem::path& target);

    static void setFaultHook(FaultHook hook);

  private:
    static bool fails(Step step);
};

}  // namespace rt
