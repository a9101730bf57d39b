#pragma once
#include <string>

namespace rt {

class Stage;
class AppEvents;

struct WindowOptions {
    std::string title = "Nestorine";
    double runForMs = 0;  // > 0: exit by itself after this much loop time
};

// Shows the stage in a resizable window on wall-clock time until the app exits.
// Returns the process exit code.
int runWindow(Stage& stage, AppEvents& app, const WindowOptions& options);

}  // namespace rt
