#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "child_process.h"
#include "engine/platform/sdl/sdl_system.h"

namespace sdltest {

// A window with SDL's OpenGL renderer on a virtual display (768 × 1024 unless told).
class GlWindow {
  public:
    explicit GlWindow(const std::string& display, int width = 768, int height = 1024) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // As the game's window (sdl_window.cpp): no depth or stencil buffer.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("drawing check", 0, 0, width, height, SDL_WINDOW_OPENGL);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    }
    ~GlWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    std::string driver() const {
        SDL_RendererInfo info{};
        return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
    }
    bool hasSize(int width, int height) const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return w == width && h == height;
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// The OpenGL window tests' fixture: a virtual X server of its own with a 768 × 1024 window of SDL's
// OpenGL renderer on it, made before each test and let go after it; without Xvfb the test is skipped.
class OpenGlWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string xvfb = childprocess::findProgram("Xvfb");
        if (xvfb.empty())
            GTEST_SKIP() << "Xvfb not found on PATH (apt-get install xvfb); the OpenGL check is skipped";
        display_ = std::make_unique<childprocess::VirtualDisplay>(xvfb);
        ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
        sdl_ = std::make_unique<eng::SdlSystem>();
        window_ = std::make_unique<GlWindow>(display_->name());
        ASSERT_NE(window_->renderer(), nullptr) << SDL_GetError();
        ASSERT_EQ(window_->driver(), "opengl");
        ASSERT_TRUE(window_->hasSize(768, 1024)) << "the window must be 768 x 1024 for an exact fit";
    }
    GlWindow& window() { return *window_; }

  private:
    std::unique_ptr<childprocess::VirtualDisplay> display_;
    std::unique_ptr<eng::SdlSystem> sdl_;
    std::unique_ptr<GlWindow> window_;
};

}  // namespace sdltest
