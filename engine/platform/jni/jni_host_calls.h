#pragma once

#include <jni.h>

#include <cstdint>

#include "engine/platform/host_calls.h"

namespace eng {

// Host calls over real JNI. Every call works in the JNI environment of the calling thread, attaching
// the thread to the VM when it is not attached yet (and detaching it when the thread ends). No Java
// exception is ever left pending: a failed lookup and an exception thrown by a host method are logged
// and cleared. Every local reference made here is deleted again.
class JniHostCalls : public HostCalls {
  public:
    explicit JniHostCalls(JavaVM* vm);
    ~JniHostCalls() override;
    JniHostCalls(const JniHostCalls&) = delete;
    JniHostCalls& operator=(const JniHostCalls&) = delete;

    // Looks classes up through this class loader (kept as a global reference) instead of FindClass.
    // On Android a thread the game starts sees only the system classes through FindClass, so the app's
    // loader is cached at library load, where it is reachable.
    void useClassLoader(JNIEnv* env, jobject loader);

    bool findStaticMethod(HostMethod& method) override;
    void callStaticVoid(const HostMethod& method) override;
    void callStaticVoid(const HostMethod& method, std::int64_t argument) override;
    void releaseClass(HostMethod& method) override;

    // The calling thread's environment, attached when needed; null when the VM refuses.
    JNIEnv* env();

  private:
    jclass findClass(JNIEnv* env, const std::string& path);
    // Logs and clears a pending exception; true when there was one.
    bool clearPendingException(JNIEnv* env, const char* what, const HostMethod& method);

    JavaVM* vm_;
    jobject loader_ = nullptr;
    jmethodID loadClass_ = nullptr;
};

}  // namespace eng
