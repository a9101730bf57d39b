#include "runtime/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

#include "runtime/util/DebugLog.h"
#include "runtime/util/RegularFile.h"

namespace rt {
namespace {

constexpr std::string_view kTempMark = ".tmp.";

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

AtomicFile::FaultHook& hookSlot() {
    static AtomicFile::FaultHook hook;
    return hook;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder entry itself reaches the disk.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool report(const std::filesystem::path& target, const char* what) {
    trace("AtomicFile: " + std::string(what) + " failed for " + target.string() + ": " +
          std::strerror(errno));
    return false;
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
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool AtomicFile::isTempOf(const std::filesystem::path& target, const std::filesystem::path& file) {
    const std::string prefix = target.filename().string() + std::string(kTempMark);
    return file.parent_path() == target.parent_path() &&
           file.filename().string().starts_with(prefix);
}

void AtomicFile::removeStaleTemps(const std::filesystem::path& target) {
    std::error_code ec;
    const auto folder = target.has_parent_path() ? target.parent_path() : ".";
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code ignored;
        if (isTempOf(target, e.path()) && e.is_regular_file(ignored))
            std::filesystem::remove(e.path(), ignored);
    }
}

void AtomicFile::setFaultHook(FaultHook hook) {
    std::lock_guard lock(hookMutex());
    hookSlot() = std::move(hook);
}

bool AtomicFile::fails(Step step) {
    FaultHook hook;
    {
        std::lock_guard lock(hookMutex());
        hook = hookSlot();
    }
    if (!hook || !hook(step)) return false;
    errno = EIO;
    return true;
}

bool AtomicFile::write(const std::filesystem::path& target, std::string_view text) {
    return write(target,
                 std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool AtomicFile::write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temp;
    const int fd = fails(Step::Open) ? -1 : openTemp(target, temp);
    if (fd < 0) return report(target, "open");

    const char* failed = nullptr;
    if (fails(Step::Write) || !writeAll(fd, bytes))
        failed = "write";
    else if (fails(Step::Sync) || ::fsync(fd) != 0)
        failed = "sync";
    if (::close(fd) != 0 && !failed) failed = "close";
    if (!failed && (fails(Step::Rename) || ::rename(temp.c_str(), target.c_str()) != 0))
        failed = "rename";
    if (failed) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return report(target, failed);
    }
    syncFolder(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
    return true;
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
