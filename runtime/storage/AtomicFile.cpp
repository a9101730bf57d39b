#include "runtime/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "runtime/util/DebugLog.h"

namespace rt {
namespace {

// One lock for every atomic write: the temporary name is fixed per target, so two
// writers of one file must not interleave. Writes are small and rare.
std::mutex& writeMutex() {
    static std::mutex m;
    return m;
}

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

}  // namespace

std::filesystem::path AtomicFile::tempPathFor(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    return temp;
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
    std::lock_guard lock(writeMutex());
    const std::filesystem::path temp = tempPathFor(target);
    const int fd = fails(Step::Open)
                       ? -1
                       : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace rt
