#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace rt {

class AppEvents;
class LinkOpener;
class Loop;
class Renderer;
class SoundSystem;
class Stage;

// What a backend is built from: the loop it keeps time for, where the sounds are, and the
// stage size in scene units.
struct BackendSetup {
    Loop& loop;
    std::function<std::filesystem::path(const std::string&)> soundPath;
    double stageWidth = 0, stageHeight = 0;
};

// The machine under the app: clock, input, screen, sound and link opening. The app shell
// drives every backend the same way, one frame at a time: nextFrame, pumpInput, the
// stage's tick, present.
class Backend {
  public:
    virtual ~Backend() = default;
    // Waits until the next frame is due and returns its loop time in ms.
    virtual double nextFrame() = 0;
    // Loop time of the current frame in ms.
    virtual double now() const = 0;
    // Hands the input that arrived since the last frame to the stage and the app notices.
    virtual void pumpInput(Stage& stage, AppEvents& app) = 0;
    // Shows the frame the stage just ticked.
    virtual void present(Stage& stage) = 0;
    virtual SoundSystem& sound() = 0;
    virtual LinkOpener& links() = 0;
    // What draws the frames, when this backend draws any.
    virtual Renderer* frameRenderer() { return nullptr; }
    // What puts the frames together: "gpu" (the window's textures) or "cpu".
    virtual std::string compositor() const { return "cpu"; }
    // The system's preferred language code, or "" when it offers none.
    virtual std::string preferredLanguage() const { return {}; }
    // True when the system reported a change of network connectivity since the last call.
    virtual bool networkChanged() { return false; }
};

}  // namespace rt
