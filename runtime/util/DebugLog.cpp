#include "runtime/util/DebugLog.h"

#include <cstdio>

namespace rt {
namespace {
std::vector<std::string>& store() {
    static std::vector<std::string> lines;
    return lines;
}
bool& echo() {
    static bool on = false;
    return on;
}
}  // namespace

void DebugLog::write(std::string_view line) {
    store().emplace_back(line);
    if (echo()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
const std::vector<std::string>& DebugLog::lines() { return store(); }
void DebugLog::clear() { store().clear(); }
void DebugLog::setEcho(bool on) { echo() = on; }

}  // namespace rt
