#include "game/app/hub.h"

#include "engine/stage/stage.h"
#include "game/screens/level_screen.h"

void goToHub() {
    eng::Stage::get().replaceScene(level_screen::createScene());
}
