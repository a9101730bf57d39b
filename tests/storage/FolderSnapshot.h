#pragma once
#include <unistd.h>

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

// A fresh folder in memory where the machine has one: the fault runs sync thousands of
// files, which a disk makes slow and a memory folder does not.
inline std::filesystem::path scratchDir(const std::string& tag) {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const auto root = std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                          ? shm
                          : std::filesystem::temp_directory_path();
    const auto dir = root / ("nest-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

}  // namespace savetest
