#pragma once

class Setting_Playarea;

// Process-wide state; starts with these values at every process start and is never saved itself.
struct GameState {
    int get_rateus_item = 1;                          // dress-up lock in memory: 1 = locked, 2 = unlocked
    bool is_music_on = true;                          // sound setting of both settings panels
    int FullScreen_ad = 0;                            // item applications since the last full-screen advert
    int LanguageID = 0;                               // index (0 to 10) of the last language button pressed
    Setting_Playarea* g_spa_setting_panel = nullptr;  // the spa's panel; not owned
};
inline GameState game_state;

// Store keys, spelled as stored.
namespace store_key {
inline constexpr const char* temp = "temp";
inline constexpr const char* temp2 = "temp2";
inline constexpr const char* set_language = "set_language";
inline constexpr const char* chack_lock_level = "chack_lock_level";
}  // namespace store_key

// Reads an entry of the engine's store (absent → 0).
int storeGet(const char* key);
// Writes an entry and flushes the store.
void storeSet(const char* key, int value);
// Resets the game state and the advert flag to their process-start values (tests start each run afresh).
void resetGameState();
