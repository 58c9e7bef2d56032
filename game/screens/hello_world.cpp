#include "game/screens/hello_world.h"

bool HelloWorld::init() {
    if (!Screen::init()) return false;
    storeCanvas();
    registerTouchListener();
    return true;
}
