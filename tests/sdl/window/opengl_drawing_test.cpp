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
#include "gl_window.h"

// Mesa's GL driver is unloaded before the leak check runs, so its own allocations would show as leaks
// of an unknown module that no suppression can name; memory errors are still caught in this program.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace fs = std::filesystem;
using childprocess::findProgram;
using childprocess::VirtualDisplay;
using sdltest::GlWindow;

namespace {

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
    ASSERT_TRUE(window.hasSize(768, 1024)) << "the window must be 768 x 1024 for an exact fit";
    EXPECT_GE(sdltest::expectBackgroundsMatchTheirFiles(window.renderer()).size(), 3u);
    sdltest::expectSpritesMatchPlainSdl(window.renderer());
}

}  // namespace
