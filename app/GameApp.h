#pragma once
#include <memory>
#include <optional>
#include <thread>

#include "app/FrameLog.h"
#include "app/Options.h"
#include "game/Components.h"
#include "runtime/app/NetworkNotice.h"
#include "runtime/app/Platform.h"
#include "runtime/text/TextLayout.h"

namespace rt {
class Backend;
class DataFolderLock;
class HeadlessBackend;
class Stage;
class RecordingSound;
class PrintService;
class PhotoAlbum;
}  // namespace rt
namespace game {
class Ambience;
class GameRoot;
}  // namespace game
namespace shell {
class ParentalGate;
}

namespace app {

// The app shell: builds the platform on the backend the options name (headless or a
// window), loads the library and puts the root scene on the stage, then runs it one
// frame at a time the same way on every backend.
class GameApp {
  public:
    explicit GameApp(const Options& options,
                     game::Components components = game::defaultComponents());
    ~GameApp();

    // Puts the root scene on the stage; its frame 1 runs now.
    void start();
    // One frame: wait for it, input, the stage's tick, present. False once the app exits.
    bool frame();
    // Frames until the app exits, or until forMs of loop time when given. Exit code.
    int run(double forMs = 0);
    // Asks the app to exit at the end of the frame (the app notices hear it first).
    void quit();

    rt::Stage& stage() { return *stage_; }
    rt::Loop& loop() { return loop_; }
    rt::AppEvents& appEvents() { return app_; }
    // Turns the backend's connectivity reports (or a script's) into the network notice.
    rt::NetworkNotice& networkNotice() { return network_; }
    rt::Platform& platform() { return *platform_; }
    game::GameRoot* root() const { return root_.get(); }
    rt::Backend& backend() { return *backend_; }
    // The headless backend and its recording sound, else null.
    rt::HeadlessBackend* headless() const { return headless_; }
    rt::RecordingSound* recordingSound() const;
    // The frame log, when the options ask for one: input handed in between frames counts
    // towards the next frame.
    FrameLog* frameLog() const { return frameLog_.get(); }

  private:
    std::unique_ptr<rt::StoragePaths> openDataFolder(const Options& o);

    std::jthread fontsAhead_;                      // joined when it goes, even from a failed start
    std::optional<rt::TextLayout::Busy> startUp_;  // from start to the first presented frame
    std::unique_ptr<rt::DataFolderLock> folderLock_;
    rt::Loop loop_;
    std::unique_ptr<rt::Library> library_;
    std::unique_ptr<rt::Backend> backend_;
    rt::HeadlessBackend* headless_ = nullptr;
    rt::AppEvents app_;
    rt::NetworkNotice network_{app_};
    std::unique_ptr<rt::StoragePaths> paths_;
    rt::Settings settings_;
    rt::ExtensionRegistry extensions_;
    std::unique_ptr<rt::PrintService> printing_;
    std::unique_ptr<rt::PhotoAlbum> photoAlbum_;
    std::unique_ptr<rt::Platform> platform_;
    game::Components components_;
    std::shared_ptr<rt::Stage> stage_;
    std::shared_ptr<game::GameRoot> root_;
    // The adult check before links out of the app, with parentalGate on.
    std::shared_ptr<shell::ParentalGate> gate_;
    std::unique_ptr<game::Ambience> ambience_;
    std::unique_ptr<FrameLog> frameLog_;
};

}  // namespace app
