#include "runtime/storage/AtomicFile.h"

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
void syncFolder(const std::filesystem::path& target) {
    const auto folder = target.has_parent_path() ? target.parent_path() : ".";
    const int fd = FileCalls::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && FileCalls::fsync(fd) == 0) {
        ::close(fd);
        return;
    }
    trace("AtomicFile: " + target.string() + " saved, but its folder could not be synced (" +
          std::strerror(errno) + ")");
    if (fd >= 0) ::close(fd);
}

// A name no other writer uses, in any process: the pid, a per-process count and random
// bits (forked copies share the generator's state).
std::filesystem::path uniqueTempFor(const std::filesystem::path& target) {
    static std::atomic<unsigned long> counter{0};
    static const unsigned long long salt = std::random_device{}();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "%ld.%lx.%llx", static_cast<long>(::getpid()),
                  counter.fetch_add(1), salt ^ static_cast<unsigned long long>(::getpid()));
    std::filesystem::path temp = target;
    temp += std::string(kTempMark) + suffix;
    return temp;
}

// Created exclusively, so neither a planted link nor another writer's file is reused.
int openTemp(const std::filesystem::path& target, std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = uniqueTempFor(target);
        const int fd = FileCalls::open(temp.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    temp.clear();  // not ours to remove
    return -1;
}

}  // namespace

bool AtomicFile::isTempOf(const std::filesystem::path& target, const std::filesystem::path& file) {
    const std::string prefix = target.filename().string() + std::string(kTempMark);
    return file.parent_path() == target.parent_path() &&
           file.filename().string().starts_with(prefix);
}

namespace {

// Temporaries are named after their writer's pid: one whose writer is gone is nobody's
// write in progress. A pid in use again only keeps a temporary longer.
bool writerGone(const std::filesystem::path& target, const std::filesystem::path& temp) {
    const std::string name = temp.filename().string();
    const char* digits = name.c_str() + target.filename().string().size() + kTempMark.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '.' || pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

template <typename Stale>
void removeTemps(const std::filesystem::path& target, Stale stale) {
    const int saved = errno;
    std::error_code ec;
    const auto folder = target.has_parent_path() ? target.parent_path() : ".";
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code ignored;
        if (AtomicFile::isTempOf(target, e.path()) && e.is_regular_file(ignored) && stale(e.path()))
            std::filesystem::remove(e.path(), ignored);
    }
    errno = saved;
}

}  // namespace

void AtomicFile::removeStaleTemps(const std::filesystem::path& target) {
    removeTemps(target, [](const std::filesystem::path&) { return true; });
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
const char* writeTemp(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                      std::filesystem::path& temp) {
    const int fd = openTemp(target, temp);
    if (fd < 0) return "open";
    const char* failed = nullptr;
    if (!writeAll(fd, bytes))
        failed = "write";
    else if (FileCalls::fsync(fd) != 0)
        failed = "fsync";
    if (::close(fd) != 0 && !failed) failed = "close";
    return failed;
}

void discard(const std::filesystem::path& temp) {
    const int saved = errno;
    ::unlink(temp.c_str());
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
    return watched(target, bytes, [&] {
        // What writes killed before this one left behind, in any folder, shared or not.
        removeTemps(target, [&](const std::filesystem::path& t) { return writerGone(target, t); });
        std::filesystem::path temp;
        const char* failed = writeTemp(target, bytes, temp);
        if (!failed && FileCalls::rename(temp.c_str(), target.c_str()) != 0) failed = "rename";
        if (failed) {
            if (!temp.empty()) discard(temp);
            return report(target, failed);
        }
        syncFolder(target);
        return true;
    });
}

// A hard link to a finished temporary puts the whole file in place, and only where no file
// of that name exists; a crash mid-write leaves no torn file under the name.
AtomicFile::Created AtomicFile::create(const std::filesystem::path& target,
                                       std::span<const std::uint8_t> bytes) {
    Created result = Created::Failed;
    watched(target, bytes, [&] {
        removeTemps(target, [&](const std::filesystem::path& t) { return writerGone(target, t); });
        std::filesystem::path temp;
        const char* failed = writeTemp(target, bytes, temp);
        const bool linked = !failed && FileCalls::link(temp.c_str(), target.c_str()) == 0;
        const bool exists = !failed && !linked && errno == EEXIST;
        if (!temp.empty()) discard(temp);
        if (exists) result = Created::Exists;
        if (!linked) return exists || report(target, failed ? failed : "link", "not created");
        syncFolder(target);
        result = Created::Done;
        return true;
    });
    return result;
}

AtomicFile::ReadResult AtomicFile::readRegular(const std::filesystem::path& path,
                                               std::size_t maxBytes) {
    return readRegularFile(path, maxBytes);
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path,
                                            std::size_t maxBytes) {
    ReadResult r = readRegular(path, maxBytes);
    if (r.status != ReadStatus::Ok) return std::nullopt;
    return std::move(r.bytes);
}

}  // namespace rt
