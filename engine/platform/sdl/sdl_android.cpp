// Only SDL's Android build has these functions.
#ifdef __ANDROID__

#include "engine/platform/sdl/sdl_android.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_system.h>

namespace eng {

// SDL returns the environment as void*, so the cast restores its JNI type.
JNIEnv* sdlAndroidJniEnv() {
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
}

jobject sdlAndroidActivity() {
    return static_cast<jobject>(SDL_AndroidGetActivity());
}

// Gives an empty string when SDL has no path, since std::string cannot be built from null.
std::string sdlAndroidInternalStoragePath() {
    const char* path = SDL_AndroidGetInternalStoragePath();
    return path ? path : "";
}

}  // namespace eng

#endif
