#pragma once
#include <filesystem>

// The checked-in assets of the source tree; only tests, benchmarks and tools reach for them
// directly, the game finds its assets through the root it is given.
namespace testsupport {

inline std::filesystem::path sourceAssets() {
    return std::filesystem::path(NEST_SOURCE_DIR) / "assets";
}

inline std::filesystem::path sourceDocuments() {
    return sourceAssets() / "documents";
}

}  // namespace testsupport
