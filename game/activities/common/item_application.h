#pragma once

// Putting an item on the character, the same in the makeup and dress-up activities:
//   putOn(*lips_layer, "Lips %d_Use.png", n, 25);   // counts towards the advert, sound, new image
// then the screen runs its own celebration (celebration.h). Dress-up passes 20 or 25 by category.

#include <string_view>

#include "engine/core/sprite.h"

namespace item_panel {

// One more applied item on the game's shared count (game_state.FullScreen_ad). When the count stands exactly
// at threshold it starts again from 0 and a full-screen advert is asked of the host first, so the advert
// comes with the (threshold + 1)th item; past the threshold only equality counts, never "at least".
void countFullScreenAd(int threshold);

// The advert count, "texture_change.mp3", then item n's use image on the layer through the texture
// cache. The layer keeps its position, scale and texture rectangle (so every use image of a category
// is drawn in the default image's place).
void putOn(eng::Sprite& layer, std::string_view usePattern, int n, int adThreshold);

}  // namespace item_panel
