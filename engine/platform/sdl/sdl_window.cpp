#include "engine/platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/png_file.h"
#include "engine/platform/sdl/window_loss.h"
#include "engine/platform/sdl/window_manager.h"
#include "engine/stage/view.h"

namespace eng {

namespace {

// Size of the window as a share of the display's usable area.
constexpr float kScreenShare = 0.8f;

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("cannot start the video system: %s", SDL_GetError());
        return nullptr;
    }
    // When no display answers, SDL falls back to drivers that show nothing; a game running there would
    // look started and be seen by no one.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        logError("no display can be reached (SDL's video driver is \"%s\")", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Rect usable{0, 0, int(kDesignSize.width), int(kDesignSize.height)};
    SDL_GetDisplayUsableBounds(0, &usable);
    // 3:4 inside the usable area, whichever of its sides is the tighter one.
    const int fitting = std::min(usable.h, usable.w * 4 / 3);
    const int height = std::clamp(int(float(fitting) * kScreenShare), 256, int(kDesignSize.height));
    const int width = height * 3 / 4;
    std::unique_ptr<SdlWindow> w =
        create(title, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return nullptr;
    // Resized or full screen on a wide monitor, the canvas keeps its shape.
    w->renderer_->setFit(FrameFit::Letterbox);
    return w;
}

std::unique_ptr<SdlWindow> SdlWindow::openFullscreen(const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("cannot start the video system: %s", SDL_GetError());
        return nullptr;
    }
    // The game stands upright, and the back button comes to the game as a key instead of finishing
    // the activity: the game answers it with its own exit question.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        mode.w = int(kDesignSize.width), mode.h = int(kDesignSize.height);
    return create(title, mode.w, mode.h, SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI);
}

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height,
                                             std::uint32_t flags) {
    // The colour sizes the application asked for, used when the renderer draws through OpenGL. SDL's
    // renderer draws with neither depth nor stencil, so the window gets none of the application's depth
    // and stencil bits: such a buffer would only hold memory, and on Mesa's llvmpipe it turns off the
    // fast paths for rectangles (blue_first_textures.h).
    const View::ContextAttrs attrs = View::contextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    std::unique_ptr<SdlWindow> w(new SdlWindow);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Made for OpenGL from the start: otherwise SDL makes the window again for its OpenGL renderer. A
    // video driver without OpenGL gets a plain window for the software renderer.
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, flags | SDL_WINDOW_OPENGL);
    if (!w->window_)
        w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags);
    if (!w->window_) {
        logError("cannot open the window: %s", SDL_GetError());
        return nullptr;
    }
    w->sdlRenderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!w->sdlRenderer_) w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdlRenderer_) {
        logError("cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_);
    catchWindowLoss(w->window_);
    return w;
}

void SdlWindow::setIcon(const std::string& iconPath) {
    if (iconPath.empty()) return;
    std::string problem;
    SDL_Surface* icon = loadPngFile(iconPath, problem);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

SdlWindow::~SdlWindow() {
    renderer_.reset();
    // The renderer goes first even when the window is lost: its OpenGL context ends with it, and with
    // it the driver's work, which would otherwise still run while the libraries shut down at exit.
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (!window_) return;
    if (windowLost()) {
        // SDL hides a window before destroying it and waits for the server's word that it is unmapped:
        // once the connection is gone that word never comes, so the window and its video system are
        // left as they are (see ~SdlSystem). A window another program destroyed was unmapped first; once
        // SDL has read that, it does not wait.
        if (connectionLost()) return;
        SDL_PumpEvents();
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) return;
    }
    SDL_DestroyWindow(window_);
    settleWindowLoss();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

void SdlWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (!fullscreen_ && coversDisplay_) {
        coversDisplay_ = false;
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        return;
    }
    if (windowIsManaged(window_)) {
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // No window manager would make it full screen, and SDL would take the window for the display's
    // size all the same: the window covers the display itself, and SDL sees it resized.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
        fullscreen_ = false;
        return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    coversDisplay_ = true;
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
}

void SdlWindow::pumpEach(Stage& stage, int waitMs,
                         const std::function<void(const WindowRequest&)>& onRequest) {
    // A window another program destroyed (or whose display went away) is a window closed.
    if (windowLost()) {
        if (!lossReported_) logWarning("the window was closed by another program or its display went away");
        lossReported_ = true;
        WindowRequest closed;
        closed.quit = true;
        onRequest(closed);
        return;
    }
    SDL_Event event;
    bool got = waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) != 0 : SDL_PollEvent(&event) != 0;
    while (got) {
        const Size s = size();
        onRequest(handleSdlEvent(event, stage, touch_, int(s.width), int(s.height)));
        got = SDL_PollEvent(&event) != 0;
    }
}

WindowRequest SdlWindow::pump(Stage& stage, int waitMs) {
    WindowRequest all;
    pumpEach(stage, waitMs, [&all](const WindowRequest& r) {
        all.quit |= r.quit;
        all.toggleFullscreen |= r.toggleFullscreen;
        all.resized |= r.resized;
        all.savePicture |= r.savePicture;
        // Of a minimise and a restore, the later one is the state the window is left in.
        if (r.minimised || r.restored) {
            all.minimised = r.minimised;
            all.restored = r.restored;
        }
    });
    return all;
}

}  // namespace eng
