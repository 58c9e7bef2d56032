#include "engine/platform/sdl/sdl_files.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

namespace eng {

Assets::Read sdlReadFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    // On the file system, only a plain file: opening a pipe waits for a writer, a device never ends.
    // A name that is not there may still be one inside the application package.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Assets::Read::NotAFile;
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

std::string readProblem(Assets::Read read, std::size_t maxBytes) {
    switch (read) {
        case Assets::Read::Ok:
            return {};
        case Assets::Read::Missing:
            return "not found";
        case Assets::Read::TooLarge:
            return "the file is larger than " + std::to_string(maxBytes >> 20) + " MiB";
        case Assets::Read::NotAFile:
            return "it is not a file";
    }
    return {};
}

void useSdlFileReading() {
    Assets::setFileReader(sdlReadFile);
}

}  // namespace eng
