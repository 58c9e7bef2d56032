// The engine's drawing on an OpenGL window (Mesa under a virtual X server) equals the image files and
// plain SDL, as on the software surface.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "drawing_match.h"
#include "gl_window.h"

// Mesa's GL driver is unloaded before the leak check runs, so its own allocations would show as leaks
// of an unknown module that no suppression can name; memory errors are still caught in this program.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace fs = std::filesystem;
using sdltest::OpenGlWindow;

namespace {

TEST_F(OpenGlWindow, BackgroundsAndSpritesDrawAsTheFilesAndPlainSdl) {
    EXPECT_GE(sdltest::expectBackgroundsMatchTheirFiles(window().renderer()).size(), 3u);
    sdltest::expectSpritesMatchPlainSdl(window().renderer());
}

}  // namespace
