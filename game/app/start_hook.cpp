#include "game/app/start_hook.h"

#include "engine/core/log.h"
#include "game/app/game_application.h"

namespace {
Game_Application* theApplication = nullptr;
}

extern "C" void quillora_android_app_init(void*) {
    eng::systemLog("main", "quillora_android_app_init: creating Game_Application");
    // The instance lives until the process ends. A repeated call (the native side restarted inside a
    // living process) keeps it instead of registering a second application.
    if (!theApplication) theApplication = new Game_Application;
}

void discardGameApplication() {
    delete theApplication;
    theApplication = nullptr;
}
