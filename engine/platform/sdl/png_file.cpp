/*
 * Reads a PNG under a size cap, decodes it and puts a cropped picture back in its place on a
 * transparent full-size canvas. The caller owns the surface returned.
 */
#include "engine/platform/sdl/png_file.h"

#include <SDL2/SDL.h>

#include <vector>

#include "engine/platform/sdl/png_decoders.h"
#include "engine/platform/sdl/sdl_files.h"

namespace eng {

namespace {

constexpr std::size_t kMaxFileBytes = 64 << 20;

// Takes over stored: hands it back when nothing was cropped, otherwise frees it, even if the
// canvas cannot be made and null is returned.
SDL_Surface* withMargin(SDL_Surface* stored, const PngReport& header) {
    if (header.fullWidth == header.width && header.fullHeight == header.height) return stored;
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, int(header.fullWidth), int(header.fullHeight), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (whole) {
        SDL_FillRect(whole, nullptr, 0);
        // Copies colour and alpha as they are; blended onto the clear canvas, a red of 200 at
        // alpha 128 would darken to about 100.
        SDL_SetSurfaceBlendMode(stored, SDL_BLENDMODE_NONE);
        SDL_Rect at{int(header.storedX), int(header.storedY), stored->w, stored->h};
        SDL_BlitSurface(stored, nullptr, whole, &at);
    }
    SDL_FreeSurface(stored);
    return whole;
}

}  // namespace

SDL_Surface* loadPngFile(const std::string& path, std::string& problem) {
    std::string text;
    const Assets::Read read = sdlReadFile(path, kMaxFileBytes, text);
    if (read != Assets::Read::Ok) {
        problem = readProblem(read, kMaxFileBytes);
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    ImageProblem why;
    PngReport header;
    SDL_Surface* stored = decodePng(bytes, why, header);
    if (!stored) {
        problem = why.what + (why.why.empty() ? "" : ": " + why.why);
        return nullptr;
    }
    SDL_Surface* whole = withMargin(stored, header);
    if (!whole) problem = SDL_GetError();
    return whole;
}

}  // namespace eng
