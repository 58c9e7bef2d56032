#pragma once

#include <jni.h>

#include <string>

namespace eng {

// SDL's Android support, which exists only in SDL's Android build (so only on a phone): the JNI
// environment of SDL's thread, the activity SDL runs (a new local reference, deleted by the caller)
// and the app's internal storage folder.
JNIEnv* sdlAndroidJniEnv();
jobject sdlAndroidActivity();
std::string sdlAndroidInternalStoragePath();

}  // namespace eng
