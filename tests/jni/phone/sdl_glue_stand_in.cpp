/*
 * Binds the native methods of a Java activity class to functions that run the game's phone entry
 * or push SDL events. Registration stores a borrowed pointer to the test's phone, and
 * nativeRunMain reads it later, so registration must come first and that object must outlive the
 * run. The pause, resume, key and quit calls only queue events, which reach the game in the order
 * pushed. Apart from these, saveScreen reads the window's surface back so that a test can judge
 * the picture.
 */
#include "tests/jni/phone/sdl_glue_stand_in.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "android/app/src/main/cpp/phone_game.h"

namespace test {

namespace {

const StandInPhone* thePhone = nullptr;

std::string filesDirOf(JNIEnv* env, jobject activity) {
    jclass cls = env->GetObjectClass(activity);
    jmethodID getFilesDir = env->GetMethodID(cls, "getFilesDir", "()Ljava/lang/String;");
    auto dir = static_cast<jstring>(env->CallObjectMethod(activity, getFilesDir));
    // Most JNI calls are forbidden while an exception is pending, so one thrown by getFilesDir is
    // dropped here. A null dir then leaves the path empty.
    if (env->ExceptionCheck()) env->ExceptionClear();
    std::string path;
    if (dir) {
        const char* chars = env->GetStringUTFChars(dir, nullptr);
        path = chars;
        env->ReleaseStringUTFChars(dir, chars);
        env->DeleteLocalRef(dir);
    }
    // Freed by hand because nativeRunMain stays in its native frame for the whole game, and the VM
    // would release local references only when it returns.
    env->DeleteLocalRef(cls);
    return path;
}

void sendApp(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

void sendWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void sendKey(Uint32 type, jint keycode) {
    constexpr jint kAndroidBack = 4;
    // Only key code 4 goes through, as SDL's AC back; any other, such as 24, queues nothing.
    if (keycode != kAndroidBack) return;
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
}

void nativeRunMain(JNIEnv* env, jclass, jobject activity) {
    PhoneEnvironment phone;
    // A JNIEnv belongs to one thread, so the game has to run on the thread that made this call.
    phone.env = env;
    phone.activity = activity;
    phone.storageFolder = filesDirOf(env, activity);
    phone.assetRoot = thePhone->assetRoot;
    phone.clock = thePhone->clock;
    phone.onTurn = thePhone->onTurn;
    runPhoneGame(phone);
}

void nativePause(JNIEnv*, jclass) {
    // The window events go before the background ones; nativeResume mirrors this, with the app
    // back in the foreground before its window regains focus.
    sendWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    sendWindow(SDL_WINDOWEVENT_MINIMIZED);
    sendApp(SDL_APP_WILLENTERBACKGROUND);
    sendApp(SDL_APP_DIDENTERBACKGROUND);
}

void nativeResume(JNIEnv*, jclass) {
    sendApp(SDL_APP_WILLENTERFOREGROUND);
    sendApp(SDL_APP_DIDENTERFOREGROUND);
    sendWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    sendWindow(SDL_WINDOWEVENT_RESTORED);
}

void onNativeKeyDown(JNIEnv*, jclass, jint keycode) {
    sendKey(SDL_KEYDOWN, keycode);
}

void onNativeKeyUp(JNIEnv*, jclass, jint keycode) {
    sendKey(SDL_KEYUP, keycode);
}

void nativeQuit(JNIEnv*, jclass) {
    sendApp(SDL_QUIT);
    sendApp(SDL_APP_TERMINATING);
}

}  // namespace

int saveScreen(const std::string& png) {
    SDL_Window* window = nullptr;
    // SDL numbers windows from 1 and does not reuse ids, so a window opened after the first was
    // closed has id 2. The lowest living id below 100 wins.
    for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
    // This surface belongs to the window and must not be freed here, unlike the converted copy.
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!screen) return -1;
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, which the indexing below
    // relies on. A failed conversion also gives -1.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(screen, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return -1;
    int lit = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond 4 * w bytes.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        // A pixel counts when any colour byte is nonzero: (0, 0, 1) does, opaque black does not,
        // as alpha is ignored.
        for (int x = 0; x < rgba->w; ++x)
            if (row[4 * x] | row[4 * x + 1] | row[4 * x + 2]) ++lit;
    }
    IMG_SavePNG(rgba, png.c_str());
    SDL_FreeSurface(rgba);
    return lit;
}

bool registerSdlGlueStandIn(JNIEnv* env, const StandInPhone* phone) {
    thePhone = phone;
    jclass activity = env->FindClass("org/quillora/test/StandInActivity");
    if (!activity) {
        // A failed look-up leaves an exception pending, which would upset the caller's next JNI
        // call.
        env->ExceptionClear();
        return false;
    }
    // Names and signatures must match the Java declarations exactly, or registration fails. The
    // jclass parameter of each function means the Java methods are static.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeRunMain"), const_cast<char*>("(Lorg/quillora/test/StandInActivity;)V"),
         reinterpret_cast<void*>(nativeRunMain)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativePause)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativeResume)},
        {const_cast<char*>("onNativeKeyDown"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(onNativeKeyDown)},
        {const_cast<char*>("onNativeKeyUp"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(onNativeKeyUp)},
        {const_cast<char*>("nativeQuit"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativeQuit)},
    };
    const bool ok = env->RegisterNatives(activity, natives, std::size(natives)) == JNI_OK;
    if (!ok) env->ExceptionClear();
    env->DeleteLocalRef(activity);
    return ok;
}

}  // namespace test
