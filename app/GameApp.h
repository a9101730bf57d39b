#pragma once
#include <memory>

#include "app/Options.h"
#include "game/Components.h"
#include "runtime/app/Platform.h"

namespace rt {
class DataFolderLock;
class Stage;
class RecordingSound;
class PrintService;
class PhotoAlbum;
}  // namespace rt
namespace game {
class GameRoot;
}

namespace app {

// The app shell: builds the platform for a backend, loads the library and puts the
// root scene on the stage. Backends drive it frame by frame.
class GameApp {
  public:
    GameApp(const Options& options, bool headless,
            game::Components components = game::defaultComponents());
    ~GameApp();

    // Puts the root scene on the stage; its frame 1 runs now.
    void start();
    rt::Stage& stage() { return *stage_; }
    rt::Loop& loop() { return loop_; }
    rt::AppEvents& appEvents() { return app_; }
    rt::Platform& platform() { return *platform_; }
    game::GameRoot* root() const { return root_.get(); }
    // The recording sound of a headless run, else null.
    rt::RecordingSound* recordingSound() const;

  private:
    std::unique_ptr<rt::StoragePaths> openDataFolder(const Options& o);

    std::unique_ptr<rt::DataFolderLock> folderLock_;
    rt::Loop loop_;
    std::unique_ptr<rt::Library> library_;
    std::unique_ptr<rt::SoundSystem> sound_;
    rt::AppEvents app_;
    std::unique_ptr<rt::LinkOpener> links_;
    std::unique_ptr<rt::StoragePaths> paths_;
    rt::Settings settings_;
    rt::ExtensionRegistry extensions_;
    std::unique_ptr<rt::PrintService> printing_;
    std::unique_ptr<rt::PhotoAlbum> photoAlbum_;
    std::unique_ptr<rt::Platform> platform_;
    game::Components components_;
    std::shared_ptr<rt::Stage> stage_;
    std::shared_ptr<game::GameRoot> root_;
};

}  // namespace app
