#pragma once

// Called once when the native side starts (on Android by the engine's glue, with the JNIEnv*; on the
// desktop and in tests with null). Writes its one start-up line and creates the Game_Application.
extern "C" void quillora_android_app_init(void* jniEnv);

// For tests only: destroys the application so that the next start hook call creates a fresh one, as
// a new process would. The game itself never calls it.
void discardGameApplication();
