#pragma once

#include <jni.h>

#include <functional>
#include <string>

#include "engine/platform/sdl/phone_loop.h"

namespace test {

// What the phone's entry runs with here, where the test stands in for the phone.
struct StandInPhone {
    std::string assetRoot;  // the asset build's folder (on a phone: the package's assets)
    eng::LoopClock* clock = nullptr;
    std::function<void(const eng::LoopTurn&)> onTurn;
};

// Stands in for SDL's native glue of its Android activity, which exists only in SDL's Android build:
// registers the native methods of org.quillora.test.StandInActivity and does what SDL's glue does for
// each. nativeRunMain runs the game's phone entry on the calling thread (SDL's thread) with the
// activity, its files folder and the phone above; pause and resume send SDL's minimise and
// background events, or foreground and restore; keys go down and up with SDL's key for the Android
// key code (back: SDL's AC back); quit sends SDL's quit and terminating events.
bool registerSdlGlueStandIn(JNIEnv* env, const StandInPhone* phone);

// What the phone's screen shows now, saved as a PNG, and how many of its pixels are not black; -1 when
// there is no window. Called on SDL's thread, between frames.
int saveScreen(const std::string& png);

}  // namespace test
