// The game's entry on a phone. SDL's activity loads libquillora.so and calls SDL_main on SDL's own
// thread once the activity's surface exists; it returns when the activity is destroyed.
#include "engine/platform/sdl/sdl_android.h"
#include "phone_game.h"

extern "C" __attribute__((visibility("default"))) int SDL_main(int, char**) {
    PhoneEnvironment phone;
    phone.env = eng::sdlAndroidJniEnv();
    phone.activity = eng::sdlAndroidActivity();
    phone.storageFolder = eng::sdlAndroidInternalStoragePath();
    const int code = runPhoneGame(phone);
    if (phone.env && phone.activity) phone.env->DeleteLocalRef(phone.activity);
    return code;
}
