#pragma once

#include <jni.h>

#include <string>

namespace test {

// The one JVM of this test process (a process can create only one), started on first use with the
// test host classes on its class path and JNI checking on. Everything the VM prints is captured.
JavaVM* testVm();
JNIEnv* testEnv();
// What the VM has printed so far; -Xcheck:jni reports leaked local references and calls made with an
// exception pending here.
std::string jvmOutput();
// The host calls recorded by the Java test hosts since the last take, one per line.
std::string takeHostCalls();

}  // namespace test
