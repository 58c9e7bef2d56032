#include "engine/platform/sdl/blue_first_textures.h"

#include <SDL2/SDL_opengl.h>

#include <cstring>

namespace eng {

namespace {

using TexImage2D = void(APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                                   const void*);

// Gives the texture SDL just made new, empty storage of the same size, unsized: Mesa then picks the
// layout of the uploads SDL makes to it (GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV for ARGB8888). Left as
// SDL made it when anything does not fit (a refused glTexImage2D changes nothing).
void storeBlueFirst(SDL_Texture* texture, int w, int h) {
    float texW = 0, texH = 0;
    if (SDL_GL_BindTexture(texture, &texW, &texH) != 0) return;
    // Only a plain 2D texture of exactly the image's size (no power-of-two padding, no rectangle).
    if (texW == 1.0f && texH == 1.0f)
        if (const auto texImage = reinterpret_cast<TexImage2D>(SDL_GL_GetProcAddress("glTexImage2D")))
            texImage(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    SDL_GL_UnbindTexture(texture);
}

}  // namespace

bool storesBlueFirst(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
           std::strcmp(info.name, "opengl") == 0;
}

SDL_Texture* createImageTexture(SDL_Renderer* renderer, int w, int h) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture && storesBlueFirst(renderer)) storeBlueFirst(texture, w, h);
    return texture;
}

SDL_Texture* createTextureFrom(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface) ||
        !storesBlueFirst(renderer))
        return SDL_CreateTextureFromSurface(renderer, surface);
    SDL_Texture* texture = createImageTexture(renderer, surface->w, surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace eng
