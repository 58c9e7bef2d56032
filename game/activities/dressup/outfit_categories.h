#pragma once

#include <array>

#include "engine/core/geometry.h"
#include "game/activities/common/thumbnails.h"

// The six outfit categories of the dress-up activity, as data: their images, where their layer sits on
// the queen, their button in the left column and where their thumbnails stand on each page of the item
// panel and wait off it. One piece of code reads the table for every category.
enum class Outfit { hair, dress, earring, necklace, bracelet, shoe };

inline constexpr int kOutfitCount = 6;
inline constexpr int kOutfitItems = 10;
// Every visit starts with item 2 of each category on the queen.
inline constexpr int kDefaultItem = 2;

struct OutfitCategory {
    item_panel::Category panel;  // its name, images (%d: item number, 1 to 10), resting points and roads
    eng::Vec2 layerAt;
    int layerZ;
    float buttonStartY, buttonEndY;
    int buttonZ;
    float pulseSeconds;   // each half of the button's pulse when the category opens
    float nextArrowY;     // where the next arrow comes in when the category opens
    int advertThreshold;  // applied-item count at which a full-screen advert is asked for
};

// In the order the touch-down handler tests buttons and thumbnails.
inline constexpr std::array<Outfit, kOutfitCount> kTestOrder{
    Outfit::hair, Outfit::dress, Outfit::earring, Outfit::necklace, Outfit::bracelet, Outfit::shoe};
// Layers bottom up among equal z-orders: the shoes are added first, the bracelets last.
inline constexpr std::array<Outfit, kOutfitCount> kLayerOrder{
    Outfit::shoe, Outfit::dress, Outfit::necklace, Outfit::hair, Outfit::earring, Outfit::bracelet};
// The button column from top to bottom.
inline constexpr std::array<Outfit, kOutfitCount> kButtonOrder{
    Outfit::dress, Outfit::earring, Outfit::hair, Outfit::necklace, Outfit::bracelet, Outfit::shoe};

// One row per category, in the order of Outfit.
extern const std::array<OutfitCategory, kOutfitCount> kOutfitCategories;

inline const OutfitCategory& category(Outfit c) {
    return kOutfitCategories[static_cast<int>(c)];
}
