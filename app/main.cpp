#include <SDL.h>

#include <iostream>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/ScenarioRunner.h"
#include "runtime/backend/headless/HeadlessDriver.h"
#include "runtime/backend/sdl/SdlWindow.h"
#include "runtime/display/Stage.h"
#include "runtime/util/DebugLog.h"

namespace {

std::string preferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string lang;
    if (locales && locales[0].language) lang = locales[0].language;
    SDL_free(locales);
    return lang;
}

int runHeadless(const app::Options& o) {
    app::GameApp game(o, true);
    game.start();
    rt::HeadlessDriver driver(game.stage(), game.loop());
    app::ScenarioRunner runner(game, driver, std::cout);
    return runner.runFile(o.script);
}

int runWindowed(app::Options o) {
    if (SDL_Init(0) != 0) {
        std::cerr << "SDL: " << SDL_GetError() << "\n";
        return 2;
    }
    if (o.lang.empty()) o.lang = preferredLanguage();
    int code;
    {
        app::GameApp game(o, false);
        game.start();
        rt::WindowOptions w;
        w.runForMs = o.runForMs;
        code = rt::runWindow(game.stage(), game.appEvents(), w);
    }
    SDL_Quit();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options o;
    try {
        o = app::parseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n" << app::usage();
        return 2;
    }
    if (o.help) {
        std::cout << app::usage();
        return 0;
    }
    rt::DebugLog::setEcho(!o.headless);
    try {
        return o.headless ? runHeadless(o) : runWindowed(o);
    } catch (const std::exception& e) {
        std::cerr << "nestorine: " << e.what() << "\n";
        return 1;
    }
}
