/*
 * Turns the command line into an Options value. parseOptions walks the arguments once, then checks
 * combinations and fills in default folders, so the order of options does not matter. A repeated
 * option keeps its last value, and bad input throws std::invalid_argument.
 */
#include "app/Options.h"

#include <cstdlib>
#include <stdexcept>

#include "app/NumberArgs.h"

namespace app {
namespace {
std::filesystem::path defaultDataDir() {
    // A variable set to an empty string counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "nestorine";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/nestorine";
    return std::filesystem::temp_directory_path() / "nestorine";
}
}  // namespace

std::string usage() {
    return "usage: nestorine [--headless --script FILE] [--data-dir DIR] [--lang CODE] [--settings "
           "FILE]\n"
           "                 [--assets DIR] [--manufacturer TEXT] [--fresh-data] [--run-for MS]\n"
           "                 [--scale 1|2|3] [--present] [--frame-log FILE]\n";
}

Options parseOptions(int argc, char** argv) {
    Options o;
    // Takes i by reference and advances it, so the loop does not read the value as an option. The
    // next argument is taken whatever it looks like: "--lang --present" sets the language to
    // "--present".
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(std::string(argv[i]) + " needs a value");
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless")
            o.headless = true;
        else if (a == "--script")
            o.script = value(i);
        else if (a == "--data-dir")
            o.dataDir = value(i);
        else if (a == "--assets")
            o.assetsDir = value(i);
        else if (a == "--settings")
            o.settingsFile = value(i);
        else if (a == "--lang")
            o.lang = value(i);
        else if (a == "--manufacturer")
            o.manufacturer = value(i);
        else if (a == "--fresh-data")
            o.freshData = true;
        else if (a == "--run-for")
            o.runForMs = realArg(value(i), "--run-for", 0, 1e9);
        else if (a == "--scale") {
            const std::string v = value(i);
            // Compared as text, so "02" and "2.0" are refused and std::stoi below cannot fail.
            if (v != "1" && v != "2" && v != "3")
                throw std::invalid_argument("--scale takes 1, 2 or 3");
            o.scale = std::stoi(v);
        } else if (a == "--present")
            o.present = true;
        else if (a == "--frame-log")
            o.frameLog = value(i);
        else if (a == "--help" || a == "-h")
            o.help = true;
        else
            throw std::invalid_argument("unknown option " + a);
    }
    if (o.headless && o.script.empty())
        throw std::invalid_argument("--headless needs --script FILE");
    // An empty --data-dir value also lands here. The flag records that the folder was not chosen
    // by the user; GameApp then puts pictures in the user's pictures folder instead of under
    // dataDir.
    if (o.dataDir.empty()) {
        o.dataDir = defaultDataDir();
        o.dataDirIsDefault = true;
    }
    if (o.assetsDir.empty()) o.assetsDir = NEST_ASSETS_DIR;
    return o;
}

}  // namespace app
