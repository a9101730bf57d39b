#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace rt {

// The open, write, fsync, rename and link calls of the storage code, in one place so that a
// test can make any of them fail the way a full or failing disk does.
class FileCalls {
  public:
    enum class Call { Open, Write, Sync, Rename, Link };
    // Given each call and its number (from 1, counted since the rule was set), returns the
    // errno that call fails with, or 0 to let it run.
    using FaultRule = std::function<int(Call, long n)>;

    // Null makes every call run (and stops counting).
    static void setFaultRule(FaultRule rule);
    // Fails exactly the nth call with the given errno.
    static FaultRule failNth(long n, int error);
    // Calls made since the rule was set, and how many the rule failed.
    static long calls();
    static long failed();

    static int open(const char* path, int flags, mode_t mode = 0);
    static int openat(int dirfd, const char* path, int flags, mode_t mode = 0);
    static ssize_t write(int fd, const void* data, std::size_t size);
    static int fsync(int fd);
    // Both names in the folder open at dirfd.
    static int renameat(int dirfd, const char* from, const char* to);
    static int linkat(int dirfd, const char* from, const char* to);

    static const char* name(Call call);
};

}  // namespace rt
