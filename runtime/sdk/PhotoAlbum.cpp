/*
 * Stores a region of a node as a JPEG under a name not yet taken, and finds the user's pictures
 * folder. Saving checks the name, renders and encodes, then tries numbered names until one can be
 * created.
 */
#include "runtime/sdk/PhotoAlbum.h"

#include <cstdlib>
#include <fstream>

#include "runtime/media/JpegCodec.h"
#include "runtime/sdk/RegionPicture.h"
#include "runtime/storage/AtomicFile.h"

namespace rt {
namespace {

constexpr int kJpegQuality = 92;

// For "Cat.jpg", n = 1 gives "Cat.jpg" and n = 3 gives "Cat-3.jpg".
std::filesystem::path numbered(const std::filesystem::path& folder, const std::string& fileName,
                               int n) {
    if (n == 1) return folder / fileName;
    const std::filesystem::path name(fileName);
    return folder / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
}

}  // namespace

std::filesystem::path FolderPhotoAlbum::save(const DisplayObject& node, const Rect& region,
                                             const std::string& fileName) {
    const std::filesystem::path name(fileName);
    // The album keeps pictures by plain name, never a path into another folder.
    if (name.empty() || name != name.filename() || fileName == "." || fileName == "..") return {};
    // An empty region makes drawRegion throw, and that passes on to the caller; the empty path
    // stands for a failed encode or write.
    const auto bytes = JpegCodec::encode(drawRegion(node, region), kJpegQuality);
    if (bytes.empty()) return {};
    std::error_code ec;
    // With ec this does not throw; the outcome is left to the file creation below.
    std::filesystem::create_directories(folder_, ec);
    for (int n = 1; n < 10000; ++n) {
        const auto file = numbered(folder_, fileName, n);
        // Only ever a new name, so no earlier picture is lost, also when two saves race.
        const AtomicFile::Created c = AtomicFile::create(file, bytes);
        if (c == AtomicFile::Created::Done) return file;
        if (c == AtomicFile::Created::Failed) return {};
    }
    return {};
}

std::filesystem::path userPicturesDir() {
    const char* homeEnv = std::getenv("HOME");
    const std::filesystem::path home = homeEnv && *homeEnv ? homeEnv : "/tmp";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dirs =
        (config && *config ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
    std::ifstream in(dirs);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The prefix test comes first because back() needs a line that is not empty.
        if (!line.starts_with(key) || line.back() != '"') continue;
        // "$HOME/Photos" loses six characters and becomes "Photos"; with its slash kept it would
        // replace home when joined.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // The file holds either "$HOME/..." or an absolute path.
        if (value.starts_with("$HOME/")) return home / value.substr(6);
        // Other values are passed over, and a file that cannot be read gives no lines, so both end
        // at the default below.
        if (value.starts_with("/")) return value;
    }
    return home / "Pictures";
}

}  // namespace rt
