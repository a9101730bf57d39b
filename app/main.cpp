/*
 * Turns the command line into one game, then either lets it run by itself or feeds it a scenario
 * script. Bad options exit with 2, a later exception with 1, otherwise the run's own result is
 * returned.
 */
#include <iostream>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/ScenarioRunner.h"
#include "runtime/util/DebugLog.h"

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
        app::GameApp game(o);
        game.start();
        // ScenarioRunner throws without the headless backend, so the other path must return before
        // it.
        if (!o.headless) return game.run(o.runForMs);
        app::ScenarioRunner runner(game, std::cout);
        return runner.runFile(o.script);
    } catch (const std::exception& e) {
        std::cerr << "nestorine: " << e.what() << "\n";
        return 1;
    }
}
