/*
 * Walks from a root to a folder below it one component at a time, opening each relative to the
 * descriptor of the one before. A Folder object holds the place reached so far: moving the next
 * one into it closes the parent, and its destructor closes the descriptor on each early return.
 */
#include "runtime/storage/Folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/util/DebugLog.h"

namespace rt {

Folder& Folder::operator=(Folder&& other) noexcept {
    // Without this test a self-move would close the descriptor and then lose it as -1.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<Folder> Folder::open(const std::filesystem::path& root,
                                   const std::filesystem::path& below, bool create) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    std::filesystem::path at = root;
    if (create) {
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
    }
    int fd = ::open(root.c_str(), kFlags);
    if (fd < 0) {
        if (errno != ENOENT || create)
            trace("Folder: " + root.string() + " cannot be opened (" + std::strerror(errno) + ")");
        return std::nullopt;
    }
    Folder folder(fd, at);
    // Normalizing folds "a/../b" to "b", so a ".." that remains, as in "../x", climbs above the
    // root. The name "/" that starts an absolute path is refused too.
    for (const auto& part : below.lexically_normal()) {
        const std::string name = part.string();
        if (name.empty() || name == ".") continue;
        at /= part;
        if (name == ".." || name.find('/') != std::string::npos) {
            trace("Folder: " + at.string() + " leaves its folder, refused");
            return std::nullopt;
        }
        int next = ::openat(folder.fd(), name.c_str(), kFlags | O_NOFOLLOW);
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST means someone else made it since the failed open; the second open still
            // checks that it is a real folder.
            if (::mkdirat(folder.fd(), name.c_str(), 0755) != 0 && errno != EEXIST) {
                trace("Folder: " + at.string() + " cannot be made (" + std::strerror(errno) + ")");
                return std::nullopt;
            }
            next = ::openat(folder.fd(), name.c_str(), kFlags | O_NOFOLLOW);
        }
        if (next < 0) {
            if (errno == ENOENT) return std::nullopt;  // nothing there yet
            // ELOOP or ENOTDIR: a link, or a file, where a folder of its own belongs.
            const bool link = errno == ELOOP || errno == ENOTDIR;
            trace("Folder: " + at.string() +
                  (link ? " is a link or no folder, refused (" : " cannot be opened (") +
                  std::strerror(errno) + ")");
            return std::nullopt;
        }
        // The parent's descriptor closes here, only after the child was opened through it.
        folder = Folder(next, at);
    }
    return folder;
}

}  // namespace rt
