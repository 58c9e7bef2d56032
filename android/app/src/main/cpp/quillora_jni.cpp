// JNI entry points of the host activity: library load, the start hook, pause and resume.
#include <jni.h>

#include "android_host.h"
#include "engine/core/log.h"
#include "engine/platform/jni/jni_host_calls.h"
#include "engine/stage/application.h"
#include "engine/stage/stage.h"
#include "game/app/start_hook.h"

namespace {

eng::JniHostCalls* hostCalls = nullptr;

void nativeInit(JNIEnv* env, jclass) {
    quillora_android_app_init(env);
}

// Until launching has finished there is no frame loop to stop or start.
void nativePause(JNIEnv*, jclass) {
    if (eng::Application* app = eng::Application::instance(); app && eng::Stage::current())
        app->applicationDidEnterBackground();
}

void nativeResume(JNIEnv*, jclass) {
    if (eng::Application* app = eng::Application::instance(); app && eng::Stage::current())
        app->applicationWillEnterForeground();
}

// System.loadLibrary runs with the activity's class loader; keeping it lets every game thread find the
// activity, where FindClass on a thread the game started would see only the system classes.
void cacheActivityLoader(JNIEnv* env, jclass activity) {
    jclass classClass = env->GetObjectClass(activity);
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getClassLoader ? env->CallObjectMethod(activity, getClassLoader) : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (loader) hostCalls->useClassLoader(env, loader);
    if (loader) env->DeleteLocalRef(loader);
    env->DeleteLocalRef(classClass);
}

}  // namespace

eng::HostCalls& quilloraHostCalls() {
    return *hostCalls;
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    hostCalls = new eng::JniHostCalls(vm);  // lives as long as the library

    jclass activity = env->FindClass(QUILLORA_HOST_ACTIVITY);
    if (!activity) {
        env->ExceptionClear();
        eng::logError("JNI: host activity %s not found", QUILLORA_HOST_ACTIVITY);
        return JNI_VERSION_1_6;
    }
    cacheActivityLoader(env, activity);
    // Registered by hand so the activity's package can change without renaming C symbols.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeInit"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativeInit)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativePause)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativeResume)},
    };
    if (env->RegisterNatives(activity, natives, 3) != JNI_OK) {
        env->ExceptionClear();
        eng::logError("JNI: cannot register the native methods of %s", QUILLORA_HOST_ACTIVITY);
    }
    env->DeleteLocalRef(activity);
    return JNI_VERSION_1_6;
}
