#pragma once
#include <exception>
#include <string>

#include "runtime/util/DebugLog.h"

namespace rt {

// Runs fn; an error it throws is reported to the debug log and goes no further, so one
// failing script, handler or callback ends only its own step. True when fn completed.
template <class Fn>
bool guarded(const char* what, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        trace(std::string("Error (") + what + "): " + e.what());
    } catch (...) {
        trace(std::string("Error (") + what + "): unknown");
    }
    return false;
}

// Runs fn and drops an error it throws, unlogged: for steps whose failure the caller means
// to ignore, leaving things as they were.
template <class Fn>
void ignoreFailure(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception&) {
        // Ignored on purpose; see the caller.
    }
}

}  // namespace rt
