/*
 * Reads a whole file into memory under a size cap and reports file errors as a ReadStatus instead
 * of throwing. Both entry points go through readAt(), which checks the type by name, opens, checks
 * type and size again on the descriptor, then reads to the end.
 */
#include "runtime/util/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {
namespace {

ReadResult failure(ReadStatus status, std::string error) {
    ReadResult r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

ReadResult readAt(int dirfd, const char* path, std::size_t maxBytes, bool followLinks) {
    // Checked before opening: opening a FIFO or some devices blocks or has effects.
    struct stat st {};
    // A path component that is not a directory counts as missing too, and a missing file carries
    // no error text.
    if (::fstatat(dirfd, path, &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || errno == ENOTDIR
                   ? failure(ReadStatus::Missing, "")
                   : failure(ReadStatus::Failed, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return failure(ReadStatus::NotRegular, "not a regular file");
    // The name may have come to mean something else since the check above: O_NONBLOCK keeps a FIFO
    // from blocking the open, and O_NOFOLLOW makes a link fail with ELOOP.
    const int fd = ::openat(
        dirfd, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return errno == ENOENT  ? failure(ReadStatus::Missing, "")
               : errno == ELOOP ? failure(ReadStatus::NotRegular, "not a regular file")
                                : failure(ReadStatus::Failed, std::strerror(errno));
    ReadResult r;
    r.status = ReadStatus::Ok;
    // The descriptor is what gets read, so its type and size are the ones that decide.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r = failure(ReadStatus::NotRegular, "not a regular file");
    } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        r = failure(ReadStatus::TooLarge, std::to_string(st.st_size) + " bytes, at most " +
                                              std::to_string(maxBytes) + " allowed");
    } else {
        r.bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            // A signal interrupted the read before any data arrived; try again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r = failure(ReadStatus::Failed, std::strerror(errno));
                break;
            }
            if (n == 0) break;
            // The file may grow while it is read.
            if (r.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
                // Replaces the whole result, so the bytes gathered so far are dropped.
                r = failure(ReadStatus::TooLarge,
                            "more than " + std::to_string(maxBytes) + " bytes");
                break;
            }
            r.bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return r;
}

}  // namespace

ReadResult readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // AT_FDCWD resolves a relative path against the working directory.
    return readAt(AT_FDCWD, path.c_str(), maxBytes, true);
}

ReadResult readRegularFileAt(int dirfd, const std::string& name, std::size_t maxBytes) {
    return readAt(dirfd, name.c_str(), maxBytes, false);
}

}  // namespace rt
