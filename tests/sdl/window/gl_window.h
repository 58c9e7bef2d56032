#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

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

}  // namespace sdltest
