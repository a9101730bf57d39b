#include "runtime/sdk/PhotoAlbum.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "runtime/media/JpegCodec.h"
#include "runtime/sdk/RegionPicture.h"

namespace rt {
namespace {

constexpr int kJpegQuality = 92;

// Creates the file only if no file of that name exists, so no earlier picture is lost,
// also when two saves race.
enum class Written { Done, Exists, Failed };

Written writeNew(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? Written::Exists : Written::Failed;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) ::unlink(file.c_str());
    return ok ? Written::Done : Written::Failed;
}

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
    const auto bytes = JpegCodec::encode(drawRegion(node, region), kJpegQuality);
    if (bytes.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    for (int n = 1; n < 10000; ++n) {
        const auto file = numbered(folder_, fileName, n);
        const Written w = writeNew(file, bytes);
        if (w == Written::Done) return file;
        if (w == Written::Failed) return {};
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
        if (!line.starts_with(key) || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // The file holds either "$HOME/..." or an absolute path.
        if (value.starts_with("$HOME/")) return home / value.substr(6);
        if (value.starts_with("/")) return value;
    }
    return home / "Pictures";
}

}  // namespace rt
