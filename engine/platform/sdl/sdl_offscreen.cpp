/*
 * Draws through SDL's software renderer into a surface in memory, then reads single pixels or
 * writes a PNG straight from that memory. Callers draw through renderer(); a batch still waiting
 * there is not yet in the surface, so the frame must be ended before reading. A created object
 * always has its surface and both renderers.
 */
#include "engine/platform/sdl/sdl_offscreen.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/gfx/png_write.h"

namespace eng {

std::unique_ptr<SdlOffscreen> SdlOffscreen::create(int width, int height) {
    // Owned from the start, so a failed step below frees what was already made.
    std::unique_ptr<SdlOffscreen> o(new SdlOffscreen);
    o->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!o->surface_) {
        logError("cannot create the off-screen surface: %s", SDL_GetError());
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it is set before any exist.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    o->sdlRenderer_ = SDL_CreateSoftwareRenderer(o->surface_);
    if (!o->sdlRenderer_) {
        logError("cannot create the software renderer: %s", SDL_GetError());
        return nullptr;
    }
    o->renderer_ = std::make_unique<SdlRenderer>(o->sdlRenderer_);
    o->renderer_->setPresents(false);
    o->renderer_->setKeepsWholeCopies(false);
    return o;
}

SdlOffscreen::~SdlOffscreen() {
    // Goes first because it may own textures of the SDL renderer, which in turn draws into the
    // surface.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlOffscreen::width() const {
    return surface_->w;
}
int SdlOffscreen::height() const {
    return surface_->h;
}

Color4B SdlOffscreen::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // The pitch is in bytes and may exceed width * 4, so the row is found in bytes before indexing
    // pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Color4B c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool SdlOffscreen::savePng(const std::string& path) const {
    // Holds only on little-endian machines; elsewhere the build stops instead of swapping colours.
    static_assert(SDL_PIXELFORMAT_ARGB8888 == SDL_PIXELFORMAT_BGRA32, "the surface's bytes are blue first");
    const RgbaPixels image{static_cast<const std::uint8_t*>(surface_->pixels),
                           std::size_t(surface_->pitch),
                           std::uint32_t(surface_->w),
                           std::uint32_t(surface_->h),
                           true,
                           true};
    std::string problem;
    if (writePng(path, image, problem)) return true;
    logError("cannot write %s: %s", path.c_str(), problem.c_str());
    return false;
}

}  // namespace eng
