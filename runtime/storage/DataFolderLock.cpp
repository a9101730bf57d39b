/*
 * Opens or creates the lock file in the data folder and takes a non-blocking exclusive flock on
 * it; the returned object owns the descriptor, and its destructor closes it to let the lock go.
 */
#include "runtime/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "runtime/storage/FileCalls.h"

namespace rt {

std::unique_ptr<DataFolderLock> DataFolderLock::tryAcquire(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path file = dataDir / kFileName;
    const int fd = FileCalls::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved because close may change errno; EWOULDBLOCK means the lock is already held, an
        // expected answer and not an error.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return nullptr;
        throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(err));
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    ::close(fd_);
}

}  // namespace rt
