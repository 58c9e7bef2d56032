#pragma once

#include <SDL2/SDL.h>

namespace eng {

// Mesa's software OpenGL (llvmpipe, what a desktop without a graphics driver draws with) draws
// axis-aligned quads of a texture stored blue first (B8G8R8A8) onto a window without depth or stencil
// buffer through its linear fast paths: about half the cost of its general shaders, blended or not,
// filtered or not. Those paths take no other texture layout, and SDL's "opengl" renderer asks for every
// 32-bit texture as sized GL_RGBA8, which Mesa stores red first whatever the pixels' order. These make
// image textures (ARGB8888: blue, green, red, alpha in memory) on that renderer with unsized storage
// instead, which Mesa keeps in the uploads' own blue-first layout; every other renderer gets SDL's
// texture as SDL makes it.
//
// Render targets (the kept picture, captured scenes) stay as SDL makes them: drawn into, a blue-first
// target takes the linear paths too, whose filtered samples there differ by 1 or 2 from the same draw
// on the window, so a picture kept in a target would no longer equal the window's full redraw. A
// red-first target is drawn by the general path, which gives exactly the window's linear pixels.

// Whether the renderer is SDL's "opengl" one, whose image textures are stored blue first.
bool storesBlueFirst(SDL_Renderer* renderer);

// A static ARGB8888 texture of w × h for an image, as SDL_CreateTexture makes it but stored blue first
// where that applies. The pixels are undefined until uploaded.
SDL_Texture* createImageTexture(SDL_Renderer* renderer, int w, int h);

// As SDL_CreateTextureFromSurface for the surfaces the game makes (no colour key, blending left to the
// caller): an ARGB8888 one goes into a createImageTexture.
SDL_Texture* createTextureFrom(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace eng
