/*
 * Brings the game up step by step, then gives the thread to the frame loop until it ends. The
 * start hook runs before the window opens because the application it creates supplies the context
 * attributes. The window's renderer, the sound, the JNI host calls, the store and the language
 * then go into one stage, which launching and the loop work on. These objects are locals of one
 * function, so they are destroyed in reverse order, the stage before the services it was given.
 */
#include "phone_game.h"

#include <cctype>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/gfx/texture.h"
#include "engine/platform/jni/jni_host_calls.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_files.h"
#include "engine/platform/sdl/sdl_stage.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/stage/application.h"
#include "engine/stage/stage.h"
#include "engine/stage/view.h"
#include "engine/storage/key_value_store.h"
#include "game/app/start_hook.h"

namespace {

// The host calls look classes up through the activity's own class loader: on the game's thread a
// plain FindClass may see only the system's classes.
void useActivityClassLoader(eng::JniHostCalls& host, JNIEnv* env, jobject activity) {
    if (!env || !activity) return;
    jclass activityClass = env->GetObjectClass(activity);
    // The class of a class object is java.lang.Class, which declares getClassLoader.
    jclass classClass = env->GetObjectClass(activityClass);
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getClassLoader ? env->CallObjectMethod(activityClass, getClassLoader) : nullptr;
    // A failed lookup or call leaves a Java exception pending, and most JNI calls are forbidden
    // until it is cleared.
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (loader) {
        host.useClassLoader(env, loader);
        env->DeleteLocalRef(loader);
    }
    env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(activityClass);
}

// The phone's first language as two lowercase letters; English when it names none.
std::string deviceLanguage() {
    // Longer codes are passed over, not cut: "fil" then "DE" gives "de".
    for (const std::string& l : eng::sdlPreferredLanguages())
        if (l.size() == 2 && std::isalpha(static_cast<unsigned char>(l[0])) &&
            std::isalpha(static_cast<unsigned char>(l[1])))
            return {char(std::tolower(l[0])), char(std::tolower(l[1]))};
    return "en";
}

}  // namespace

int runPhoneGame(const PhoneEnvironment& phone) {
    eng::useSdlFileReading();
    eng::Assets::setRoot(phone.assetRoot);
    eng::Random::shared().seedFromOs();
    eng::SdlSystem sdl;

    quillora_android_app_init(phone.env);
    eng::Application* app = eng::Application::instance();
    if (!app) {
        eng::logError("phone: the game did not create its application");
        return 1;
    }
    // Context attributes count only for a window created after they are set.
    app->initGLContextAttrs();
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::openFullscreen("Quillora");
    if (!window) return 1;

    eng::SdlAudio audio;
    // Stays null when there is no JNI environment to ask.
    JavaVM* vm = nullptr;
    if (phone.env) phone.env->GetJavaVM(&vm);
    eng::JniHostCalls host(vm);
    useActivityClassLoader(host, phone.env, phone.activity);
    std::unique_ptr<eng::KeyValueStore> store =
        eng::KeyValueStore::open(phone.storageFolder + "/quillora.db");
    // A store that cannot be kept is logged but does not stop the start.
    if (!store->isPersistent())
        eng::logError("phone: the saved game cannot be kept in %s; this run keeps nothing",
                      phone.storageFolder.c_str());

    // The phone's stage draws each frame itself.
    eng::SdlStage game(window->renderer(), {audio, host, *store, deviceLanguage(), &window->renderer()});
    eng::Stage& stage = game.stage();
    stage.setView(std::make_unique<eng::View>("quillora", window->size()));
    if (!app->applicationDidFinishLaunching()) return 1;

    eng::SteadyLoopClock steady;
    eng::runPhoneLoop(*window, stage, *app, phone.clock ? *phone.clock : steady, phone.onTurn);
    return 0;
}
