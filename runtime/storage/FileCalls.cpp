#include "runtime/storage/FileCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace rt {
namespace {

struct Rule {
    std::mutex mutex;
    FileCalls::FaultRule rule;
    long calls = 0;
    long failed = 0;
};

Rule& rule() {
    static Rule r;
    return r;
}

// Counts the call and returns the errno it is to fail with, or 0. Icons are written from a
// worker thread, hence the lock.
int injected(FileCalls::Call call) {
    Rule& r = rule();
    std::lock_guard lock(r.mutex);
    if (!r.rule) return 0;
    const int error = r.rule(call, ++r.calls);
    r.failed += error != 0;
    return error;
}

}  // namespace

void FileCalls::setFaultRule(FaultRule newRule) {
    Rule& r = rule();
    std::lock_guard lock(r.mutex);
    r.rule = std::move(newRule);
    r.calls = 0;
    r.failed = 0;
}

FileCalls::FaultRule FileCalls::failNth(long n, int error) {
    return [n, error](Call, long at) { return at == n ? error : 0; };
}

long FileCalls::calls() {
    Rule& r = rule();
    std::lock_guard lock(r.mutex);
    return r.calls;
}

long FileCalls::failed() {
    Rule& r = rule();
    std::lock_guard lock(r.mutex);
    return r.failed;
}

const char* FileCalls::name(Call call) {
    switch (call) {
        case Call::Open:
            return "open";
        case Call::Write:
            return "write";
        case Call::Sync:
            return "fsync";
        case Call::Rename:
            return "rename";
        case Call::Link:
            return "link";
    }
    return "?";
}

int FileCalls::open(const char* path, int flags, mode_t mode) {
    if (const int e = injected(Call::Open)) return errno = e, -1;
    return ::open(path, flags, mode);
}

int FileCalls::openat(int dirfd, const char* path, int flags, mode_t mode) {
    if (const int e = injected(Call::Open)) return errno = e, -1;
    return ::openat(dirfd, path, flags, mode);
}

// A failed write leaves half its bytes in the file first, as a disk that fills mid-write
// does, so a caller that kept the file would keep a torn one.
ssize_t FileCalls::write(int fd, const void* data, std::size_t size) {
    if (const int e = injected(Call::Write)) {
        [[maybe_unused]] const ssize_t torn = ::write(fd, data, size / 2);
        return errno = e, -1;
    }
    return ::write(fd, data, size);
}

int FileCalls::fsync(int fd) {
    if (const int e = injected(Call::Sync)) return errno = e, -1;
    return ::fsync(fd);
}

int FileCalls::renameat(int dirfd, const char* from, const char* to) {
    if (const int e = injected(Call::Rename)) return errno = e, -1;
    return ::renameat(dirfd, from, dirfd, to);
}

int FileCalls::linkat(int dirfd, const char* from, const char* to) {
    if (const int e = injected(Call::Link)) return errno = e, -1;
    return ::linkat(dirfd, from, dirfd, to, 0);
}

}  // namespace rt
