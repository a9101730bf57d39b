#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/app/AppEvents.h"
#include "runtime/app/DeviceInfo.h"
#include "runtime/app/ExtensionContext.h"
#include "runtime/app/LinkOpener.h"
#include "runtime/app/Platform.h"
#include "runtime/app/Settings.h"
#include "runtime/backend/headless/RecordingSound.h"
#include "runtime/display/Container.h"
#include "runtime/display/Graphic.h"
#include "runtime/display/Stage.h"
#include "runtime/library/Library.h"
#include "runtime/storage/StoragePaths.h"
#include "runtime/time/Loop.h"
#include "tests/support/TempDir.h"

namespace rt_test {

// A stage with every platform service it needs, in a private temp folder. Frame n of
// the headless clock is at n * 1000 / fps ms, as the headless driver computes it.
struct RuntimeWorld {
    std::filesystem::path dir = testsupport::freshTempDir("rt");
    rt::Loop loop{30};
    rt::Library library{dir / "assets"};
    rt::RecordingSound sound{loop.clock(),
                             [this](const std::string& n) { return library.soundPath(n); }};
    rt::AppEvents app;
    rt::RecordingLinkOpener links;
    rt::StoragePaths paths{dir / "data"};
    rt::Settings settings;
    rt::ExtensionRegistry extensions;
    rt::Platform platform{loop,     library,    sound,           app, links, paths,
                          settings, extensions, rt::DeviceInfo{}};
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(800, 600, loop);
    long frame = 0;

    ~RuntimeWorld() {
        stage.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    double timeOf(long n) const { return n * 1000.0 / loop.frameRate(); }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) stage->tick(timeOf(++frame));
    }
};

// An interactive box: a container whose filled rectangle is what the pointer hits.
inline std::shared_ptr<rt::Container> box(const std::string& name, double x, double y, double w,
                                          double h) {
    auto c = std::make_shared<rt::Container>();
    c->setName(name);
    c->setPosition(x, y);
    c->addChild(std::make_shared<rt::Graphic>(rt::Rect{0, 0, w, h}, 0x808080, 1));
    return c;
}

}  // namespace rt_test
