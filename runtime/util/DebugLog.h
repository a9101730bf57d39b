#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Line-oriented diagnostic output. The newest lines are kept (for scenario dumps) and
// echoed to stderr when echo is on. Safe from any thread.
class DebugLog {
  public:
    static void write(std::string_view line);
    static std::vector<std::string> lines();
    static void clear();
    static void setEcho(bool on);
};

inline void trace(std::string_view line) {
    DebugLog::write(line);
}

}  // namespace rt
