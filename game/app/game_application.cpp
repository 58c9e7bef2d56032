#include "game/app/game_application.h"

#include <memory>

#include "engine/audio/audio.h"
#include "engine/stage/stage.h"
#include "engine/stage/view.h"
#include "game/app/game_state.h"
#include "game/app/launch_settings.h"
#include "game/screens/loading_screen.h"

namespace {

// "temp2" and "temp" become 1 on the first start; any other stored "temp" counts as a first start too.
void writeFirstRunEntries() {
    if (storeGet(store_key::temp) != 1) storeSet(store_key::temp2, 1);
    if (storeGet(store_key::temp) != 1) storeSet(store_key::temp, 1);
}

}  // namespace

Game_Application::~Game_Application() = default;

bool Game_Application::applicationDidFinishLaunching() {
    eng::Stage& stage = eng::Stage::get();
    // A view that survived a restart of the native side is kept as it is.
    if (!stage.view()) stage.setView(std::make_unique<eng::View>(launch::viewName));
    stage.setDisplayStats(false);
    stage.setFrameInterval(launch::frameInterval);
    stage.view()->setDesignResolution({launch::designWidth, launch::designHeight},
                                      eng::ResolutionPolicy::ExactFit);

    // The music starts whatever the sound setting says; the settings panels change its volume later.
    eng::Audio& audio = stage.audio();
    audio.playBackgroundMusic(launch::music, true);
    audio.setBackgroundMusicVolume(launch::musicVolume);
    audio.setEffectsVolume(launch::effectsVolume);

    writeFirstRunEntries();
    stage.runWithScene(Loading_Screen::createScene());
    return true;
}

// The platform decides about audio in the background; the game only stops and restarts its frames.
void Game_Application::applicationDidEnterBackground() {
    eng::Stage::get().stopAnimation();
}

void Game_Application::applicationWillEnterForeground() {
    eng::Stage::get().startAnimation();
}

void Game_Application::initGLContextAttrs() {
    eng::View::setContextAttrs({8, 8, 8, 8, 24, 8});
}
