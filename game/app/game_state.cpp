#include "game/app/game_state.h"

#include "engine/stage/stage.h"
#include "engine/storage/key_value_store.h"
#include "game/bridge/admob_helper.h"

// The saved entries live in the engine's one store, addressed directly; each write is flushed at once,
// so no step of the player's progress waits in memory.
int storeGet(const char* key) {
    return eng::Stage::get().store().getInteger(key);
}

void storeSet(const char* key, int value) {
    eng::KeyValueStore& store = eng::Stage::get().store();
    store.setInteger(key, value);
    store.flush();
}

void resetGameState() {
    game_state = {};
    AdmobHelper::isAdShowing = true;
}
