#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

    static bool write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
    static bool write(const std::filesystem::path& target, std::string_view text);
    static std::optional<std::string> read(const std::filesystem::path& path);
    static std::filesystem::path tempPathFor(const std::filesystem::path& target);

    static void setFaultHook(FaultHook hook);

  private:
    static bool fails(Step step);
};

}  // namespace rt
