#pragma once

// Called once when the native side starts (on Android by the engine's glue, with the JNIEnv*; on the
// desktop and in tests with null). Writes its one start-up line and creates the Game_Application.
extern "C" void quillora_android_app_init(void* jniEnv);
