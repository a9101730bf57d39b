#include "runtime/storage/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include "runtime/storage/FileCalls.h"
#include "runtime/storage/Folder.h"
#include "runtime/util/DebugLog.h"
#include "runtime/util/RegularFile.h"

namespace rt {
namespace {

constexpr std::string_view kTempMark = ".tmp.";

struct Watch {
    std::mutex mutex;
    AtomicFile::WriteWatch watch;
};

Watch& watchSlot() {
    static Watch w;
    return w;
}

AtomicFile::WriteWatch currentWatch() {
    Watch& w = watchSlot();
    std::lock_guard lock(w.mutex);
    return w.watch;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = FileCalls::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool report(const std::filesystem::path& target, const char* what,
            const char* outcome = "not saved, its old content is kept") {
    trace("AtomicFile: " + target.string() + " " + outcome + " (" + what + ": " +
          std::strerror(errno) + ")");
    return false;
}

// The new name is only durable once the folder entry itself reaches the disk. The file
// already holds the new content whole, so a failure here is logged and not undone.
void syncFolder(const Folder& dir, const std::filesystem::path& target) {
    if (FileCalls::fsync(dir.fd()) == 0) return;
    trace("AtomicFile: " + target.string() + " saved, but its folder could not be synced (" +
          std::strerror(errno) + ")");
}

// A name no other writer uses, in any process: the pid, a per-process count and random
// bits (forked copies share the generator's state).
std::string uniqueTempFor(const std::string& name) {
    static std::atomic<unsigned long> counter{0};
    static const unsigned long long salt = std::random_device{}();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%ld.%lx.%llx", static_cast<long>(::getpid()),
                  counter.fetch_add(1), salt ^ static_cast<unsigned long long>(::getpid()));
    return name + std::string(kTempMark) + suffix;
}

// Created exclusively, so neither a planted link nor another writer's file is reused.
int openTemp(const Folder& dir, const std::string& name, std::string& temp) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = uniqueTempFor(name);
        const int fd = FileCalls::openat(
            dir.fd(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    temp.clear();  // not ours to remove
    return -1;
}

bool isTempName(const std::string& target, const std::string& file) {
    return file.starts_with(target + std::string(kTempMark));
}

}  // namespace

bool AtomicFile::isTempOf(const std::filesystem::path& target, const std::filesystem::path& file) {
    return file.parent_path() == target.parent_path() &&
           isTempName(target.filename().string(), file.filename().string());
}

namespace {

// Temporaries are named after their writer's pid: one whose writer is gone is nobody's
// write in progress. A pid in use again only keeps a temporary longer.
bool writerGone(const std::string& target, const std::string& temp) {
    const char* digits = temp.c_str() + target.size() + kTempMark.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '.' || pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

template <typename Stale>
void removeTemps(const Folder& dir, const std::string& target, Stale stale) {
    const int saved = errno;
    // A descriptor of its own: reading the folder moves its offset.
    const int fd = ::openat(dir.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!listing && fd >= 0) ::close(fd);
    while (listing) {
        const dirent* e = ::readdir(listing);
        if (!e) break;
        struct stat st {};
        if (isTempName(target, e->d_name) &&
            ::fstatat(dir.fd(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            stale(std::string(e->d_name)))
            ::unlinkat(dir.fd(), e->d_name, 0);
    }
    if (listing) ::closedir(listing);
    errno = saved;
}

std::optional<Folder> parentOf(const std::filesystem::path& target) {
    const auto folder = target.has_parent_path() ? target.parent_path() : ".";
    const int fd = FileCalls::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return Folder::adopt(fd, folder);
}

}  // namespace

void AtomicFile::removeStaleTemps(const std::filesystem::path& target) {
    // Tidying only: not one of the calls a save fails with.
    const auto folder = target.has_parent_path() ? target.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    removeTemps(Folder::adopt(fd, folder), target.filename().string(),
                [](const std::string&) { return true; });
}

void AtomicFile::setWriteWatch(WriteWatch watch) {
    Watch& w = watchSlot();
    std::lock_guard lock(w.mutex);
    w.watch = std::move(watch);
}

bool AtomicFile::write(const std::filesystem::path& target, std::string_view text) {
    return write(target,
                 std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

namespace {

// Writes a synced, closed temporary beside the target; names the failed step, or null.
const char* writeTemp(const Folder& dir, const std::string& name,
                      std::span<const std::uint8_t> bytes, std::string& temp) {
    const int fd = openTemp(dir, name, temp);
    if (fd < 0) return "open";
    const char* failed = nullptr;
    if (!writeAll(fd, bytes))
        failed = "write";
    else if (FileCalls::fsync(fd) != 0)
        failed = "fsync";
    if (::close(fd) != 0 && !failed) failed = "close";
    return failed;
}

void discard(const Folder& dir, const std::string& temp) {
    const int saved = errno;
    ::unlinkat(dir.fd(), temp.c_str(), 0);
    errno = saved;
}

// Runs one whole-file write between the watch's begin and end.
template <typename Publish>
bool watched(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
             Publish publish) {
    const AtomicFile::WriteWatch watch = currentWatch();
    if (watch.begin) watch.begin(target, bytes);
    const bool done = publish();
    if (watch.end) watch.end(target, done);
    return done;
}

}  // namespace

bool AtomicFile::write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    const auto dir = parentOf(target);
    if (!dir) return watched(target, bytes, [&] { return report(target, "open"); });
    return writeIn(*dir, target.filename().string(), bytes);
}

bool AtomicFile::writeIn(const Folder& dir, const std::string& name,
                         std::span<const std::uint8_t> bytes) {
    const std::filesystem::path target = dir.path() / name;
    return watched(target, bytes, [&] {
        // What writes killed before this one left behind, in any folder, shared or not.
        removeTemps(dir, name, [&](const std::string& t) { return writerGone(name, t); });
        std::string temp;
        const char* failed = writeTemp(dir, name, bytes, temp);
        if (!failed && FileCalls::renameat(dir.fd(), temp.c_str(), name.c_str()) != 0)
            failed = "rename";
        if (failed) {
            if (!temp.empty()) discard(dir, temp);
            return report(target, failed);
        }
        syncFolder(dir, target);
        return true;
    });
}

// A hard link to a finished temporary puts the whole file in place, and only where no file
// of that name exists; a crash mid-write leaves no torn file under the name.
AtomicFile::Created AtomicFile::create(const std::filesystem::path& target,
                                       std::span<const std::uint8_t> bytes) {
    Created result = Created::Failed;
    const auto dir = parentOf(target);
    const std::string name = target.filename().string();
    watched(target, bytes, [&] {
        if (!dir) return report(target, "open", "not created");
        removeTemps(*dir, name, [&](const std::string& t) { return writerGone(name, t); });
        std::string temp;
        const char* failed = writeTemp(*dir, name, bytes, temp);
        const bool linked =
            !failed && FileCalls::linkat(dir->fd(), temp.c_str(), name.c_str()) == 0;
        const bool exists = !failed && !linked && errno == EEXIST;
        if (!temp.empty()) discard(*dir, temp);
        if (exists) result = Created::Exists;
        if (!linked) return exists || report(target, failed ? failed : "link", "not created");
        syncFolder(*dir, target);
        result = Created::Done;
        return true;
    });
    return result;
}

AtomicFile::ReadResult AtomicFile::readRegular(const std::filesystem::path& path,
                                               std::size_t maxBytes) {
    return readRegularFile(path, maxBytes);
}

AtomicFile::ReadResult AtomicFile::readIn(const Folder& dir, const std::string& name,
                                          std::size_t maxBytes) {
    return readRegularFileAt(dir.fd(), name, maxBytes);
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path,
                                            std::size_t maxBytes) {
    ReadResult r = readRegular(path, maxBytes);
    if (r.status != ReadStatus::Ok) return std::nullopt;
    return std::move(r.bytes);
}

}  // namespace rt
