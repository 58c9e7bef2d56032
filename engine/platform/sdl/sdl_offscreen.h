#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/platform/sdl/sdl_renderer.h"

struct SDL_Surface;

namespace eng {

// A canvas-sized (kDesignSize) software-rendered surface for screenshots and tests; needs no display.
class SdlOffscreen {
  public:
    static std::unique_ptr<SdlOffscreen> create(int width = int(kDesignSize.width),
                                                int height = int(kDesignSize.height));
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    int width() const;
    int height() const;
    // Pixel at (x, y) of the surface, origin top left.
    Color4B pixel(int x, int y) const;
    bool savePng(const std::string& path) const;

  private:
    SdlOffscreen() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace eng
