// The engine's drawing on an OpenGL window (Mesa under a virtual X server) equals the image files and
// plain SDL, as on the software surface.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "child_process.h"
#include "drawing_match.h"
#include "engine/platform/sdl/sdl_system.h"

// Mesa's GL driver is unloaded before the leak check runs, so its own allocations would show as leaks
// of an unknown module that no suppression can name; memory errors are still caught in this program.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace fs = std::filesystem;
using childprocess::findProgram;
using childprocess::VirtualDisplay;

namespace {

// A 768 × 1024 window with SDL's OpenGL renderer on the virtual display.
class GlWindow {
  public:
    explicit GlWindow(const std::string& display) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("drawing check", 0, 0, 768, 1024, SDL_WINDOW_OPENGL);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    }
    ~GlWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Renderer* renderer() const { return renderer_; }
    std::string driver() const {
        SDL_RendererInfo info{};
        return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
    }
    bool exactSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return w == 768 && h == 1024;
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST(OpenGlWindow, BackgroundsAndSpritesDrawAsTheFilesAndPlainSdl) {
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb not found on PATH (apt-get install xvfb); the OpenGL check is skipped";
    VirtualDisplay display(xvfb);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    eng::SdlSystem sdl;
    GlWindow window(display.name());
    ASSERT_NE(window.renderer(), nullptr) << SDL_GetError();
    ASSERT_EQ(window.driver(), "opengl");
    ASSERT_TRUE(window.exactSize()) << "the window must be 768 x 1024 for an exact fit";
    EXPECT_GE(sdltest::expectBackgroundsMatchTheirFiles(window.renderer()).size(), 3u);
    sdltest::expectSpritesMatchPlainSdl(window.renderer());
}

}  // namespace
