/*
 * Finds static Java methods and calls them through JNI. findStaticMethod fills a HostMethod with a
 * class reference and a method id, callStaticVoid uses both, and releaseClass drops them. Each
 * step asks envOf for the calling thread's environment, and clearPendingException follows each
 * lookup and call, because JNI allows hardly any calls while an exception is pending. Local
 * references belong to one thread, so a method must be found, called and released on the same
 * thread.
 */
#include "engine/platform/jni/jni_host_calls.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace eng {

namespace {

// Detaches a thread that was attached here when it ends, so the VM does not keep a dead thread.
struct ThreadAttachment {
    // Stays null on threads that were attached elsewhere, so those are not detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

JNIEnv* envOf(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; an unsupported version, for one, cannot.
    if (state != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares the parameter of AttachCurrentThread as JNIEnv**, the desktop one
    // as void**.
    JNIEnv* attached = nullptr;
#else
    void* attached = nullptr;
#endif
    if (vm->AttachCurrentThread(&attached, nullptr) != JNI_OK) return nullptr;
    attachment.vm = vm;
    return static_cast<JNIEnv*>(attached);
}

// Text of a throwable for the log, without leaving anything pending.
std::string describe(JNIEnv* env, jthrowable error) {
    // Kept as the result when toString cannot be found, throws or returns null. The caller must
    // have cleared the exception already, or the JNI calls below would not be allowed.
    std::string text = "(unknown)";
    jclass cls = env->GetObjectClass(error);
    jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    if (toString) {
        auto str = static_cast<jstring>(env->CallObjectMethod(error, toString));
        if (!env->ExceptionCheck() && str) {
            const char* chars = env->GetStringUTFChars(str, nullptr);
            if (chars) {
                text = chars;
                env->ReleaseStringUTFChars(str, chars);
            }
        }
        if (str) env->DeleteLocalRef(str);
    }
    // Covers what the lookup of toString, the call itself or the string access may have thrown.
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return text;
}

}  // namespace

JniHostCalls::JniHostCalls(JavaVM* vm) : vm_(vm) {}

JniHostCalls::~JniHostCalls() {
    if (!loader_) return;
    if (JNIEnv* e = env()) e->DeleteGlobalRef(loader_);
}

JNIEnv* JniHostCalls::env() {
    return envOf(vm_);
}

void JniHostCalls::useClassLoader(JNIEnv* env, jobject loader) {
    // The old loader goes first, so each early return below leaves lookups on FindClass.
    if (loader_) env->DeleteGlobalRef(loader_);
    loader_ = nullptr;
    loadClass_ = nullptr;
    if (!loader) return;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (!loaderClass) {
        env->ExceptionClear();
        logWarning("JNI: java/lang/ClassLoader not found; classes are looked up with FindClass");
        return;
    }
    loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (!loadClass_) {
        env->ExceptionClear();
        return;
    }
    // Set last, once loadClass_ is valid: findClass tests only loader_ before it uses both. The
    // global reference keeps the loader usable from other threads and after the caller's local one
    // ends.
    loader_ = env->NewGlobalRef(loader);
}

jclass JniHostCalls::findClass(JNIEnv* env, const std::string& path) {
    if (!loader_) return env->FindClass(path.c_str());
    std::string dotted = path;
    // loadClass expects dots where FindClass takes slashes: "com/example/AppActivity" becomes
    // "com.example.AppActivity".
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jstring name = env->NewStringUTF(dotted.c_str());
    if (!name) return nullptr;
    auto cls = static_cast<jclass>(env->CallObjectMethod(loader_, loadClass_, name));
    env->DeleteLocalRef(name);
    return cls;
}

bool JniHostCalls::clearPendingException(JNIEnv* env, const char* what, const HostMethod& method) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    // Cleared before describe, which calls into Java itself.
    env->ExceptionClear();
    const std::string text = describe(env, error);
    env->DeleteLocalRef(error);
    logWarning("JNI: %s %s.%s %s: %s", what, method.classPath.c_str(), method.name.c_str(),
               method.signature.c_str(), text.c_str());
    return true;
}

bool JniHostCalls::findStaticMethod(HostMethod& method) {
    // Emptied first, so a failed lookup leaves a method that callStaticVoid ignores, not one from
    // an earlier lookup.
    method.classRef.reset();
    method.methodId = nullptr;
    JNIEnv* e = env();
    if (!e) {
        logWarning("JNI: no environment for %s.%s", method.classPath.c_str(), method.name.c_str());
        return false;
    }
    jclass cls = findClass(e, method.classPath);
    // The exception check stands first so that it also runs, and clears, when the class is null.
    if (clearPendingException(e, "class not found for", method) || !cls) {
        if (cls) e->DeleteLocalRef(cls);
        return false;
    }
    jmethodID id = e->GetStaticMethodID(cls, method.name.c_str(), method.signature.c_str());
    if (clearPendingException(e, "no static method", method) || !id) {
        e->DeleteLocalRef(cls);
        return false;
    }
    JavaVM* vm = vm_;
    // The local reference goes with the method: releaseClass (or dropping the last copy) deletes it on
    // the thread that holds it.
    method.classRef = std::shared_ptr<void>(cls, [vm](void* ref) {
        // Captures the VM and not this object, so a HostMethod may outlive the JniHostCalls that
        // filled it.
        if (JNIEnv* owner = envOf(vm)) owner->DeleteLocalRef(static_cast<jobject>(ref));
    });
    method.methodId = id;
    return true;
}

void JniHostCalls::callStaticVoid(const HostMethod& method) {
    JNIEnv* e = env();
    if (!e || !method.classRef || !method.methodId) return;
    e->CallStaticVoidMethod(static_cast<jclass>(method.classRef.get()),
                            static_cast<jmethodID>(method.methodId));
    clearPendingException(e, "exception thrown by", method);
}

void JniHostCalls::callStaticVoid(const HostMethod& method, std::int64_t argument) {
    JNIEnv* e = env();
    if (!e || !method.classRef || !method.methodId) return;
    e->CallStaticVoidMethod(static_cast<jclass>(method.classRef.get()),
                            static_cast<jmethodID>(method.methodId), static_cast<jlong>(argument));
    clearPendingException(e, "exception thrown by", method);
}

void JniHostCalls::releaseClass(HostMethod& method) {
    // Copies of the method share the reference, which is deleted when the last of them lets go.
    method.classRef.reset();
    method.methodId = nullptr;
}

}  // namespace eng
