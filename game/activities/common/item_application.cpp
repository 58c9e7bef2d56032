/*
 * Puts an item's image on a layer with its sound, after counting it towards the next full-screen
 * advert.
 */
#include "game/activities/common/item_application.h"

#include "game/activities/common/thumbnails.h"
#include "game/app/game_state.h"
#include "game/app/sound.h"
#include "game/bridge/admob_helper.h"

namespace item_panel {

void countFullScreenAd(int threshold) {
    if (game_state.FullScreen_ad == threshold) {
        game_state.FullScreen_ad = 0;
        AdmobHelper::AppLovin_FullAd();
    }
    // Runs after the reset too, so the item that brings the advert leaves the count at 1.
    ++game_state.FullScreen_ad;
}

void putOn(eng::Sprite& layer, std::string_view usePattern, int n, int adThreshold) {
    countFullScreenAd(adThreshold);
    playSound("texture_change.mp3");
    layer.setTexture(itemFile(usePattern, n));
}

}  // namespace item_panel
