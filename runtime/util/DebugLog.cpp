#include "runtime/util/DebugLog.h"

#include <cstdio>
#include <mutex>

namespace rt {
namespace {
// The newest lines are kept; a process that logs without end does not grow without end.
constexpr std::size_t kKeep = 20000;

struct Log {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool echo = false;
};
Log& log() {
    static Log l;
    return l;
}
}  // namespace

void DebugLog::write(std::string_view line) {
    Log& l = log();
    std::lock_guard lock(l.mutex);
    if (l.lines.size() >= kKeep) l.lines.erase(l.lines.begin(), l.lines.begin() + kKeep / 4);
    l.lines.emplace_back(line);
    if (l.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> DebugLog::lines() {
    Log& l = log();
    std::lock_guard lock(l.mutex);
    return l.lines;
}

void DebugLog::clear() {
    Log& l = log();
    std::lock_guard lock(l.mutex);
    l.lines.clear();
}

void DebugLog::setEcho(bool on) {
    Log& l = log();
    std::lock_guard lock(l.mutex);
    l.echo = on;
}

}  // namespace rt
