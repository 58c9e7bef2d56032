#pragma once

#include <string>
#include <vector>

struct SDL_Renderer;

namespace sdltest {

// The engine's drawing on a real SDL renderer (the software surface or an OpenGL window) set beside
// what the image files hold and what plain SDL calls draw. Each check adds GoogleTest failures.

// Every full-screen (768 × 1024) image of the asset build, drawn at exact fit, equals its decoded file.
// Returns the names of the images checked.
std::vector<std::string> expectBackgroundsMatchTheirFiles(SDL_Renderer* renderer);

// A sprite drawn as it is, six times over itself, turned, scaled and half transparent equals the same
// image drawn by SDL_RenderCopy (six times), SDL_RenderCopyEx, SDL_RenderCopy with a destination
// rectangle and SDL_RenderCopy with an alpha modulation, as SDL2_image decodes it.
void expectSpritesMatchPlainSdl(SDL_Renderer* renderer);

}  // namespace sdltest
