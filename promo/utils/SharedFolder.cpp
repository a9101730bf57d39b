/*
 * Reads and writes files below a storage root by opening the file's folder first and then naming
 * the file relative to that open folder; it also probes whether the documents folder takes files.
 * read and write share folderOf, which turns away paths outside the root, and the text pair adds
 * the length-prefixed form on top of them. Failures come back as an empty optional or false.
 */
#include "promo/utils/SharedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/storage/AtomicFile.h"
#include "runtime/storage/Folder.h"
#include "runtime/storage/LengthPrefixedFile.h"
#include "runtime/util/DebugLog.h"

namespace promo {
namespace {

std::optional<rt::Folder> folderOf(const std::filesystem::path& root,
                                   const std::filesystem::path& file, bool create) {
    // The comparison is purely textual and reads no disk. With root /d, the file /d/a/b.txt gives
    // "a" and passes, while /x/b.txt gives "../x" and is refused; an empty result means the two
    // paths can't be related, such as one absolute and one relative.
    const auto below = file.parent_path().lexically_relative(root);
    if (below.empty() || *below.begin() == "..") {
        rt::trace("[orbivanta] " + file.string() + " lies outside " + root.string());
        return std::nullopt;
    }
    return rt::Folder::open(root, below, create);
}

}  // namespace

bool sharedFolderWritable(const rt::StoragePaths& paths, const std::string& directory,
                          const char* probe) {
    const auto root = paths.root(rt::StoragePaths::Dir::Documents);
    const auto dir = rt::Folder::open(root, directory, true);
    if (!dir) return false;
    struct stat st {};
    // An old probe counts only if it is a regular file itself, not a link to one, and the folder
    // still grants writing. Otherwise the write below decides.
    if (::fstatat(dir->fd(), probe, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        ::faccessat(dir->fd(), ".", W_OK, 0) == 0)
        return true;
    return rt::AtomicFile::writeIn(*dir, probe, {});
}

namespace shared {

std::optional<std::string> read(const std::filesystem::path& root,
                                const std::filesystem::path& file, std::size_t maxBytes) {
    const auto dir = folderOf(root, file, false);
    if (!dir) return std::nullopt;
    auto r = rt::AtomicFile::readIn(*dir, file.filename().string(), maxBytes);
    if (r.status != rt::ReadStatus::Ok) return std::nullopt;
    return std::move(r.bytes);
}

bool write(const std::filesystem::path& root, const std::filesystem::path& file,
           std::span<const std::uint8_t> bytes) {
    const auto dir = folderOf(root, file, true);
    return dir && rt::AtomicFile::writeIn(*dir, file.filename().string(), bytes);
}

std::optional<std::string> readText(const std::filesystem::path& root,
                                    const std::filesystem::path& file) {
    // The two extra bytes leave room for the length prefix, so a file holding the longest text is
    // still read whole.
    const auto raw = read(root, file, rt::LengthPrefixedFile::maxBytes + 2);
    if (!raw) return std::nullopt;
    return rt::LengthPrefixedFile::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(raw->data()), raw->size()));
}

bool writeText(const std::filesystem::path& root, const std::filesystem::path& file,
               std::string_view text) {
    return write(root, file, rt::LengthPrefixedFile::encode(text));
}

}  // namespace shared
}  // namespace promo
