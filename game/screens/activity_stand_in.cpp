/*
 * Builds a plain activity screen from its Look: touch gate opened on request, canvas stored before
 * the background is placed, then panel and touch listener; the back key replaces the scene with
 * the hub.
 */
#include "game/screens/activity_stand_in.h"

#include "engine/stage/stage.h"
#include "game/screens/level_screen.h"

bool ActivityStandIn::init() {
    if (!Screen::init()) return false;
    if (look_.opensGate) openTouchGate();
    setKeypadEnabled(true);
    storeCanvas();

    addImage("background", look_.background, {384, 512});
    panel_ = addChild(Setting_Playarea::create(), look_.panelZ);
    registerTouchListener();
    return true;
}

void ActivityStandIn::onBackKey() {
    eng::Stage::get().replaceScene(level_screen::createScene());
}
