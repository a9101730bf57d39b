/*
 * Maps each Dir to a fixed subfolder of the data folder and checks relative paths by their text
 * before joining them to it.
 */
#include "runtime/storage/StoragePaths.h"

#include <stdexcept>

namespace rt {
namespace {

const char* folderName(StoragePaths::Dir dir) {
    switch (dir) {
        case StoragePaths::Dir::Documents:
            return "documents";
        case StoragePaths::Dir::Home:
            return "home";
        case StoragePaths::Dir::App:
            break;
    }
    return "app";
}

// Expects a normalized path, where any ".." left over stands at the front: "a/../b" becomes "b"
// and passes, "a/../../b" becomes "../b" and is caught.
bool escapes(const std::filesystem::path& normal) {
    return !normal.empty() && *normal.begin() == "..";
}

constexpr StoragePaths::Dir kAllDirs[] = {StoragePaths::Dir::App, StoragePaths::Dir::Documents,
                                          StoragePaths::Dir::Home};

}  // namespace

StoragePaths::StoragePaths(std::filesystem::path dataDir, Access access)
    : dataDir_(std::move(dataDir)), access_(access) {}

void StoragePaths::clearAll() const {
    for (Dir dir : kAllDirs) std::filesystem::remove_all(dataDir_ / folderName(dir));
}

std::filesystem::path StoragePaths::root(Dir dir) const {
    std::filesystem::path path = dataDir_ / folderName(dir);
    std::filesystem::create_directories(path);
    return path;
}

std::filesystem::path StoragePaths::resolve(Dir dir, const std::filesystem::path& relative) const {
    // Joining an absolute path with / would discard the root folder, so it is refused first.
    if (relative.empty() || relative.is_absolute() || relative.has_root_path())
        throw std::invalid_argument("storage path must be relative: " + relative.string());
    // System calls take the path as a C string, which would end at the NUL and name a different
    // file.
    if (relative.native().find('\0') != std::string::npos)
        throw std::invalid_argument("storage path contains NUL");
    const std::filesystem::path normal = relative.lexically_normal();
    if (escapes(normal))
        throw std::invalid_argument("storage path leaves its folder: " + relative.string());
    return root(dir) / normal;
}

}  // namespace rt
