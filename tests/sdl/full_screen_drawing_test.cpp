// The software surface (headless screenshots) draws images as their files hold them; the same checks
// run on an OpenGL window in tests/sdl/window.
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing_match.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_system.h"

namespace {

TEST(SoftwareSurface, EveryFullScreenBackgroundEqualsItsFile) {
    eng::SdlSystem sdl;
    auto surface = eng::SdlOffscreen::create();
    ASSERT_NE(surface, nullptr);
    const auto checked = sdltest::expectBackgroundsMatchTheirFiles(surface->renderer().sdl());
    // The hub's and the castle's, at least, must be among them.
    for (const char* name : {"level_Background.png", "main_bg.png", "Loading_Background.png"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), name), checked.end()) << name << " not checked";
}

TEST(SoftwareSurface, TurnedScaledAndTranslucentSpritesEqualPlainSdl) {
    eng::SdlSystem sdl;
    auto surface = eng::SdlOffscreen::create();
    ASSERT_NE(surface, nullptr);
    sdltest::expectSpritesMatchPlainSdl(surface->renderer().sdl());
}

}  // namespace
