/*
 * Starts the game on a given data folder and tells whether it reaches its title screen, so the
 * storage tests can check that what a killed or failing save left behind does not stop it.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/GameApp.h"
#include "app/ScenarioRunner.h"
#include "game/GameRoot.h"
#include "tests/support/SourceAssets.h"

namespace savetest {

// The whole game, headless, started on the folder and run to its title screen.
inline bool gameStarts(const std::filesystem::path& dataDir) {
    try {
        app::Options o;
        o.headless = true;
        o.dataDir = dataDir;
        o.assetsDir = testsupport::sourceAssets();
        app::GameApp app(o, game::defaultComponents());
        app.platform().settings.set("ads.simulation", "unsupported");
        app.platform().settings.set("secondNetwork.simulation", "unsupported");
        app.start();
        std::ostringstream out;
        app::ScenarioRunner runner(app, out);
        runner.run("tick 152");
        return app.root()->currentLabel() == "start";
    } catch (const std::exception& e) {
        // An exception becomes a test failure and false, so a caller's loop goes on; a wrong frame
        // only returns false.
        ADD_FAILURE() << "the game did not start: " << e.what();
        return false;
    }
}

}  // namespace savetest
