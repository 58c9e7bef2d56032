#include "engine/platform/sdl/sdl_files.h"

#include <SDL2/SDL.h>

namespace eng {

Assets::Read sdlReadFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return Assets::Read::Missing;
    const Sint64 size = SDL_RWsize(rw);
    Assets::Read result = Assets::Read::Ok;
    if (size < 0) {
        result = Assets::Read::Missing;
    } else if (std::uint64_t(size) > maxBytes) {
        result = Assets::Read::TooLarge;
    } else {
        out.resize(std::size_t(size));
        if (size > 0 && SDL_RWread(rw, out.data(), 1, out.size()) != out.size())
            result = Assets::Read::Missing;
    }
    SDL_RWclose(rw);
    if (result != Assets::Read::Ok) out.clear();
    return result;
}

void useSdlFileReading() {
    Assets::setFileReader(sdlReadFile);
}

}  // namespace eng
