/*
 * Starts a Java VM on first need, keeps it for the life of the process and gathers what it prints
 * in one string. testEnv and takeHostCalls start it through testVm, while jvmOutput only reads the
 * string.
 */
#include "tests/jni/test_jvm.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace test {

namespace {

std::string& captured() {
    static std::string text;
    return text;
}

jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    char line[4096];
    // Text past 4095 characters is cut, yet n is the full length, as vfprintf would return.
    const int n = std::vsnprintf(line, sizeof line, format, args);
    captured() += line;
    return n;
}

JavaVM* createVm() {
    // The options point into this string, so it must live until the VM is created.
    std::string classPath = std::string("-Djava.class.path=") + QUILLORA_JNI_TEST_CLASSPATH;
    JavaVMOption options[3] = {};
    options[0].optionString = classPath.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("vfprintf");
    options[2].extraInfo = reinterpret_cast<void*>(&captureOutput);
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = 3;
    args.options = options;
    // An option the VM does not know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) throw std::runtime_error("cannot start the test JVM");
    return vm;
}

}  // namespace

JavaVM* testVm() {
    static JavaVM* vm = createVm();
    return vm;
}

JNIEnv* testEnv() {
    void* env = nullptr;
    // On a thread not attached to the VM this leaves env null; the thread that created the VM is
    // attached.
    testVm()->GetEnv(&env, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(env);
}

std::string jvmOutput() {
    return captured();
}

std::string takeHostCalls() {
    JNIEnv* env = testEnv();
    jclass host = env->FindClass("org/quillora/test/FullHost");
    jmethodID take = env->GetStaticMethodID(host, "takeCalls", "()Ljava/lang/String;");
    auto calls = static_cast<jstring>(env->CallStaticObjectMethod(host, take));
    if (env->ExceptionCheck()) throw std::runtime_error("the test host failed to report its calls");
    const char* chars = env->GetStringUTFChars(calls, nullptr);
    std::string text = chars;
    env->ReleaseStringUTFChars(calls, chars);
    env->DeleteLocalRef(calls);
    env->DeleteLocalRef(host);
    return text;
}

}  // namespace test
