/*
 * Runs the stage in a real window, paced by SDL's millisecond counter. The backend waits in
 * nextFrame until a frame is due, passes queued SDL events on as pointer, key and activation
 * calls, and presents by uploading painted pixels to a texture that SDL stretches over the window.
 * The window keeps the stage and event sink from the latest poll, because the key and window
 * handlers reach them through those pointers. A resize replaces the texture and rescales the
 * renderer together, so the two keep the same pixel size.
 */
#include "runtime/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "runtime/app/AppEvents.h"
#include "runtime/backend/sdl/SdlLinkOpener.h"
#include "runtime/backend/sdl/SdlSound.h"
#include "runtime/display/Stage.h"
#include "runtime/net/NetlinkWatch.h"
#include "runtime/render/Renderer.h"
#include "runtime/time/Loop.h"

namespace rt {
namespace {

// First member of the backend, so SDL shuts down after everything that uses it.
struct SdlSession {
    SdlSession() {
        // Zero starts no subsystem; the window starts video and the sound class starts audio, so a
        // missing audio device needn't stop the rest.
        if (SDL_Init(0) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

class Window {
  public:
    Window(double stageWidth, double stageHeight, const std::string& title)
        : stageW_(stageWidth), stageH_(stageHeight) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("video: ") + SDL_GetError());
        // SDL would otherwise also turn touches into mouse events, and each touch would reach the
        // stage twice, once from the finger cases and once from the mouse cases.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(stageW_), static_cast<int>(stageH_),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) throw std::runtime_error(std::string("window: ") + SDL_GetError());
        sdl_ = SDL_CreateRenderer(window_, -1, 0);
        if (!sdl_) throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
        hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        fitToWindow();
    }
    ~Window() {
        // The texture belongs to the SDL renderer and the renderer to the window, so they are
        // destroyed in that order.
        if (texture_) SDL_DestroyTexture(texture_);
        if (hand_) SDL_FreeCursor(hand_);
        if (arrow_) SDL_FreeCursor(arrow_);
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
    }

  private:
    // Called at construction and after each size change. It matches the texture, the renderer and
    // the view scale to the current output size, and stores the window size that toStage divides
    // by.
    void fitToWindow() {
        int w, h;
        // The output size is in pixels and the window size in the units of mouse events. On a
        // high-density display they differ, so both are needed.
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        SDL_GetWindowSize(window_, &winW_, &winH_);
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        firstFrame_ = true;  // a new texture starts empty
        if (!renderer_) renderer_ = std::make_unique<Renderer>(w, h);
        renderer_->resize(w, h);
        // Exact fit: each axis scaled on its own to fill the window.
        renderer_->setViewScale(w / stageW_, h / stageH_);
    }

    Point toStage(int x, int y) const {
        // Undoes the window's stretch: in a window 800 wide showing a stage 400 wide, x = 200
        // becomes 100. The floor of 1 avoids dividing by zero.
        return {x * stageW_ / std::max(winW_, 1), y * stageH_ / std::max(winH_, 1)};
    }

  public:
    void pollEvents(Stage& stage, AppEvents& app) {
        // Stored before any event is handled, since setActive and onKey use these pointers.
        stage_ = &stage;
        app_ = &app;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    app_->exit();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        Point p = toStage(e.button.x, e.button.y);
                        stage_->pointerDown(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        Point p = toStage(e.button.x, e.button.y);
                        stage_->pointerUp(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION: {
                    Point p = toStage(e.motion.x, e.motion.y);
                    stage_->pointerMove(p.x, p.y);
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // SDL gives finger positions as fractions of the window, from 0 to 1, so the
                    // stage size alone converts them and toStage isn't needed.
                    const double x = e.tfinger.x * stageW_, y = e.tfinger.y * stageH_;
                    if (e.type == SDL_FINGERDOWN)
                        stage_->pointerDown(x, y);
                    else if (e.type == SDL_FINGERUP)
                        stage_->pointerUp(x, y);
                    else
                        stage_->pointerMove(x, y);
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

  private:
    void setActive(bool on) {
        // Minimising can bring both a minimised and a focus-lost event; only a real change of
        // state is passed on, so the app hears of it once.
        if (on == active_) return;
        active_ = on;
        on ? app_->activated() : app_->deactivated();
    }

    void onKey(SDL_Keycode k) {
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
            app_->keyPressed(Key::Back);
        else if (k == SDLK_F1 || k == SDLK_MENU || k == SDLK_APPLICATION)
            app_->keyPressed(Key::Menu);
        else if (k == SDLK_AC_SEARCH)
            app_->keyPressed(Key::Search);
        else
            app_->keyPressed(Key::Other);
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
                // The window's contents may be lost though the stage hasn't changed, so the next
                // present must not return early.
                firstFrame_ = true;
                break;  // present again
            default:
                break;
        }
    }

  public:
    Renderer* renderer() const { return renderer_.get(); }
    void present(const Stage& stage) {
        // Set before the early return, so the cursor follows the stage even when nothing was
        // painted.
        SDL_SetCursor(stage.handCursor() ? hand_ : arrow_);
        const bool painted = renderer_->render(stage);
        // Nothing new to show and the window is intact, so the upload and the present are both
        // skipped.
        if (!painted && !firstFrame_) return;
        // The texture keeps the last frame: only what the renderer painted is uploaded.
        const auto* src = renderer_->pixels();
        const int stride = renderer_->stride();
        auto upload = [&](const PixelRect& r) {
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            // The source pointer starts at the rectangle's top-left pixel, at 4 bytes a pixel,
            // while the stride still steps over whole rows of the renderer's buffer.
            SDL_UpdateTexture(texture_, &rect, src + r.y * stride + r.x * 4, stride);
        };
        // Damage covers only the latest changes, which isn't enough for a new texture, so the
        // whole frame is uploaded once.
        if (firstFrame_)
            upload({0, 0, renderer_->pixelWidth(), renderer_->pixelHeight()});
        else
            for (const PixelRect& r : renderer_->damage()) upload(r);
        firstFrame_ = false;
        // SDL doesn't promise to keep the back buffer after a present, so the full texture is
        // drawn each time even if little of it was uploaded.
        SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
        SDL_RenderPresent(sdl_);
    }

  private:
    double stageW_, stageH_;
    Stage* stage_ = nullptr;  // those of the frame being pumped
    AppEvents* app_ = nullptr;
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

class SdlBackend : public Backend {
  public:
    SdlBackend(const BackendSetup& setup, const std::string& title)
        : loop_(setup.loop),
          sound_(setup.soundPath),
          window_(setup.stageWidth, setup.stageHeight, title),
          start_(SDL_GetTicks64()) {}

    // Blocks until the next frame is due and returns the time in milliseconds since the backend
    // started. The first call returns at once, because next_ starts at 0.
    double nextFrame() override {
        // Read on each call, so a changed frame rate takes effect from the next frame.
        const double frameMs = loop_.frameMs();
        for (;;) {
            const double t = static_cast<double>(SDL_GetTicks64() - start_);
            if (t >= next_) {
                // Far behind (a stall): start afresh rather than run the missed frames.
                next_ = (t - next_ > 4 * frameMs) ? t + frameMs : next_ + frameMs;
                return now_ = t;
            }
            // At least 1 ms, because a remainder below one would be cut to zero and the loop would
            // spin.
            SDL_Delay(static_cast<Uint32>(std::max(1.0, next_ - t)));
        }
    }
    double now() const override { return now_; }
    void pumpInput(Stage& stage, AppEvents& app) override { window_.pollEvents(stage, app); }
    void present(Stage& stage) override { window_.present(stage); }
    SoundSystem& sound() override { return sound_; }
    LinkOpener& links() override { return links_; }
    Renderer* frameRenderer() override { return window_.renderer(); }
    bool networkChanged() override { return network_.changed(); }

    std::string preferredLanguage() const override {
        SDL_Locale* locales = SDL_GetPreferredLocales();
        std::string lang;
        // The first entry is the user's most preferred locale. The result is empty when SDL has
        // none to offer.
        if (locales && locales[0].language) lang = locales[0].language;
        SDL_free(locales);
        return lang;
    }

  private:
    SdlSession session_;
    Loop& loop_;
    SdlSound sound_;
    SdlLinkOpener links_;
    Window window_;
    NetlinkWatch network_;
    // Initialised after the window, so the time taken to open it doesn't count as frame time.
    Uint64 start_;
    double next_ = 0, now_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend(const BackendSetup& setup, const std::string& title) {
    return std::make_unique<SdlBackend>(setup, title);
}

}  // namespace rt
