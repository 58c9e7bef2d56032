/*
 * Both ways back create a new hub scene and replace the running one, differing only in the
 * transition.
 */
#include "game/app/hub.h"

#include "engine/stage/stage.h"
#include "engine/stage/transitions.h"
#include "game/screens/level_screen.h"

void goToHub() {
    eng::Stage::get().replaceScene(level_screen::createScene());
}

void turnBackToHub(float seconds) {
    eng::Stage::get().replaceScene(eng::pageTurnBackward(seconds, level_screen::createScene()));
}
