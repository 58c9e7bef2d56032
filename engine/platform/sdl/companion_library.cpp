/*
 * Resolves a set of function names from one shared library, all or nothing: on success the vector
 * holds one address per name, on failure it is empty.
 */
#include "engine/platform/sdl/companion_library.h"

#include <SDL2/SDL.h>

namespace eng {

bool loadCompanion(const char* library, std::initializer_list<const char*> functions,
                   std::vector<void*>& addresses, std::string& problem) {
    addresses.clear();
    void* handle = SDL_LoadObject(library);
    if (!handle) {
        problem = std::string("cannot open ") + library + ": " + SDL_GetError();
        return false;
    }
    for (const char* name : functions) {
        void* address = SDL_LoadFunction(handle, name);
        if (!address) {
            problem = std::string(library) + " has no " + name;
            // Emptied before the unload, since addresses already found would point into an
            // unloaded library.
            addresses.clear();
            SDL_UnloadObject(handle);
            return false;
        }
        addresses.push_back(address);
    }
    return true;
}

}  // namespace eng
