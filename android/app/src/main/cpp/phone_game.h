#pragma once

#include <jni.h>

#include <functional>
#include <string>

#include "engine/platform/sdl/phone_loop.h"

// What the game needs of the phone it starts on. On a device sdl_main.cpp fills it from SDL's Android
// support; where the phone's start is played on a PC, the test that stands in for the activity does.
struct PhoneEnvironment {
    JNIEnv* env = nullptr;            // of SDL's thread, the thread the game runs on
    jobject activity = nullptr;       // the activity SDL runs: the host whose static methods the game calls
    std::string storageFolder;        // the app's internal storage folder; the saved game lives there
    std::string assetRoot;            // empty: the game's files are the application package's assets
    eng::LoopClock* clock = nullptr;  // null: the steady clock
    std::function<void(const eng::LoopTurn&)> onTurn;
};

// The game's life on SDL's thread: the start hook, the context attributes, the full-screen window,
// the services (sound, images from the package, the host activity over JNI, the saved game), launch
// finished, then the frame loop until the activity is destroyed. 0 when it ran; 1 after an error log
// line when it could not start.
int runPhoneGame(const PhoneEnvironment& phone);
