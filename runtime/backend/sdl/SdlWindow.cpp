/*
 * Shows a stage in an SDL window and runs its whole main loop until the app asks to exit. Each
 * pass drains the event queue, then either ticks and presents a frame that is due or sleeps until
 * the next one. Handlers pass input to the stage, and keys and activation to the app. Painted
 * frames are copied whole into a streaming texture, which SDL stretches over the window. Failures
 * while setting up are thrown, then turned into an exit code at the entry point.
 */
#include "runtime/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>

#include "runtime/app/AppEvents.h"
#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/util/DebugLog.h"

namespace rt {
namespace {

// Holds the SDL objects and the loop state. The stage and the app are only referenced, so both
// must outlive it.
class Window {
  public:
    Window(Stage& stage, AppEvents& app, const WindowOptions& o)
        : stage_(stage), app_(app), options_(o) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("video: ") + SDL_GetError());
        // Keeps SDL from making mouse events out of touches, which the finger cases already
        // handle.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(stage.stageWidth()),
                                   static_cast<int>(stage.stageHeight()),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) throw std::runtime_error(std::string("window: ") + SDL_GetError());
        sdl_ = SDL_CreateRenderer(window_, -1, 0);
        if (!sdl_) throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
        hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        fitToWindow();
    }
    ~Window() {
        // Destroyed from the inside out: the texture depends on the SDL renderer, and the renderer
        // on the window.
        if (texture_) SDL_DestroyTexture(texture_);
        if (hand_) SDL_FreeCursor(hand_);
        if (arrow_) SDL_FreeCursor(arrow_);
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
    }

    int run() {
        const Uint64 start = SDL_GetTicks64();
        const double frameMs = 1000.0 / stage_.frameRate();
        double next = 0;
        while (!app_.exitRequested()) {
            // Polled on every pass, not only when a frame is due, so input is taken in between
            // frames too.
            pollEvents();
            const double now = static_cast<double>(SDL_GetTicks64() - start);
            if (now >= next) {
                stage_.tick(now);
                present();
                // Steps from the due time, not the current one, so small delays are caught up.
                // With 40 ms frames and one due at 80, time 90 gives 120; time 300 is more than
                // four frames late, so the missed ones are dropped and the next is at 340.
                next = (now - next > 4 * frameMs) ? now + frameMs : next + frameMs;
                // Tested after presenting, so at least one frame is shown. The request ends the
                // loop at its next test.
                if (options_.runForMs > 0 && now >= options_.runForMs) app_.exit();
            } else {
                // Kept to 1 ms or more, since a fraction would be cut to zero and the loop would
                // spin without resting.
                SDL_Delay(static_cast<Uint32>(std::max(1.0, next - now)));
            }
        }
        return 0;
    }

  private:
    void fitToWindow() {
        int w, h;
        // Pixels here, window units on the next call; they differ on high-density displays. The
        // texture and renderer use the first, mouse positions the second.
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        SDL_GetWindowSize(window_, &winW_, &winH_);
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!renderer_) renderer_ = std::make_unique<Renderer>(w, h);
        renderer_->resize(w, h);
        // Exact fit: each axis scaled on its own to fill the window.
        renderer_->setViewScale(w / stage_.stageWidth(), h / stage_.stageHeight());
    }

    Point toStage(int x, int y) const {
        // Turns window units into stage units: x = 300 in a window 1200 wide is 150 on a stage 600
        // wide. The floor of 1 guards against a window size of zero.
        return {x * stage_.stageWidth() / std::max(winW_, 1),
                y * stage_.stageHeight() / std::max(winH_, 1)};
    }

    void setActive(bool on) {
        // Focus and minimise events can arrive in pairs for one change, so repeats are dropped
        // here.
        if (on == active_) return;
        active_ = on;
        on ? app_.activated() : app_.deactivated();
    }

    void pollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    app_.exit();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        Point p = toStage(e.button.x, e.button.y);
                        stage_.pointerDown(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        Point p = toStage(e.button.x, e.button.y);
                        stage_.pointerUp(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION: {
                    Point p = toStage(e.motion.x, e.motion.y);
                    stage_.pointerMove(p.x, p.y);
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger positions come as fractions of the window, so 0.5 is the middle of
                    // the stage at any window size.
                    const double x = e.tfinger.x * stage_.stageWidth(),
                                 y = e.tfinger.y * stage_.stageHeight();
                    if (e.type == SDL_FINGERDOWN)
                        stage_.pointerDown(x, y);
                    else if (e.type == SDL_FINGERUP)
                        stage_.pointerUp(x, y);
                    else
                        stage_.pointerMove(x, y);
                    break;
                }
                case SDL_KEYDOWN:
                    onKey(e.key.keysym.sym);
                    break;
                case SDL_WINDOWEVENT:
                    onWindow(e.window.event);
                    break;
                default:
                    break;
            }
        }
    }

    void onKey(SDL_Keycode k) {
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
            app_.keyPressed(Key::Back);
        else if (k == SDLK_F1 || k == SDLK_MENU || k == SDLK_APPLICATION)
            app_.keyPressed(Key::Menu);
        else if (k == SDLK_AC_SEARCH)
            app_.keyPressed(Key::Search);
        else
            app_.keyPressed(Key::Other);
    }

    void onWindow(Uint8 ev) {
        switch (ev) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                setActive(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                setActive(true);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                fitToWindow();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                // Makes the next present go through even if the renderer finds nothing to paint.
                firstFrame_ = true;
                break;  // present again
            default:
                break;
        }
    }

    void present() {
        SDL_SetCursor(stage_.handCursor() ? hand_ : arrow_);
        // The render call comes first in the test, so it runs on every frame whatever the flag
        // says.
        if (!renderer_->render(stage_) && !firstFrame_) return;
        firstFrame_ = false;
        // Lock the streaming texture and copy the frame once.
        void* dst;
        int pitch;
        // A locked texture is for writing only and may not hold the last frame, so all rows are
        // written, not just the damaged ones.
        if (SDL_LockTexture(texture_, nullptr, &dst, &pitch) == 0) {
            const auto* src = renderer_->pixels();
            const int rowBytes = renderer_->pixelWidth() * 4;
            // Row by row, because the texture's pitch and the renderer's stride may differ from
            // each other and from the bytes in a row.
            for (int y = 0; y < renderer_->pixelHeight(); ++y)
                std::memcpy(static_cast<char*>(dst) + y * pitch, src + y * renderer_->stride(),
                            rowBytes);
            SDL_UnlockTexture(texture_);
        }
        SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
        SDL_RenderPresent(sdl_);
    }

    Stage& stage_;
    AppEvents& app_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    int winW_ = 1, winH_ = 1;
    bool active_ = true;
    bool firstFrame_ = true;
};

}  // namespace

// Gives 0 after a normal exit and 2 when an exception ends the set-up or the loop; the reason goes
// to the trace log.
int runWindow(Stage& stage, AppEvents& app, const WindowOptions& options) {
    try {
        Window w(stage, app, options);
        return w.run();
    } catch (const std::exception& e) {
        trace(std::string("window: ") + e.what());
        return 2;
    }
}

}  // namespace rt
