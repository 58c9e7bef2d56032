#include "game/app/game_state.h"

#include "engine/stage/stage.h"
#include "engine/storage/key_value_store.h"
#include "game/bridge/admob_helper.h"

// The store-handle globals of the original game are plain aliases of the engine's one store, so the
// store is addressed directly.
int storeGet(const char* key) {
    return eng::Stage::get().store().getInteger(key);
}

void storeSet(const char* key, int value) {
    eng::KeyValueStore& store = eng::Stage::get().store();
    store.setInteger(key, value);
    store.flush();
}

void resetGameState() {
    get_rateus_item = 1;
    is_music_on = true;
    FullScreen_ad = 0;
    LanguageID = 0;
    g_spa_setting_panel = nullptr;
    AdmobHelper::isAdShowing = true;
}
