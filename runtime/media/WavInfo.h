#pragma once
#include <filesystem>
#include <optional>

namespace rt {

// Duration of a PCM WAV file in milliseconds, read from its header.
std::optional<double> wavDurationMs(const std::filesystem::path& file);

}  // namespace rt
