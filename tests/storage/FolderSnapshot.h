#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "runtime/storage/AtomicFile.h"

namespace savetest {

// Every regular file under a folder by its relative path, with its bytes.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot snapshot(const std::filesystem::path& dir) {
    Snapshot out;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[std::filesystem::relative(e.path(), dir).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// A temporary of an atomic write: never a file the game reads.
inline bool isTemp(const std::string& relative) {
    return std::filesystem::path(relative).filename().string().find(".tmp.") != std::string::npos;
}

inline void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

}  // namespace savetest
