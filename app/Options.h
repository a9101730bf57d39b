#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::filesystem::path script;
    std::filesystem::path dataDir;
    // No --data-dir: the data lives in the user's folders, pictures in the user's album.
    bool dataDirIsDefault = false;
    std::filesystem::path assetsDir;
    std::filesystem::path settingsFile;
    std::string lang;
    std::string manufacturer;
    bool freshData = false;
    double runForMs = 0;
    int scale = 1;  // headless: device pixels per stage unit
    // Headless: every frame is painted and presented as a window would.
    bool present = false;
    std::filesystem::path frameLog;  // one CSV line per frame, when given
    bool help = false;
};

// Parses the command line; throws std::invalid_argument with a message on bad input.
Options parseOptions(int argc, char** argv);
std::string usage();

}  // namespace app
