/*
 * Builds the dress-up scene: init() adds the background and the character, then the outfit layers,
 * buttons, panel and thumbnails, since siblings of equal z-order are drawn in the order they are
 * added. The layer, button and thumbnails of each category go into its outfit() entry, which is
 * the state shared by the building steps. Names, images and positions come from the category
 * table, so the loops differ only in the order they walk it. A sprite that could not be made is
 * skipped, and the building goes on.
 */
#include "game/activities/dressup/dressup_playarea.h"

#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "game/activities/common/item_panel_hints.h"
#include "game/activities/common/setting_playarea.h"
#include "game/activities/common/thumbnails.h"
#include "game/app/hub.h"

namespace {

// The queen blinks once every 3.6 s: seventeen frames open, one closed.
constexpr int kOpenEyeFrames = 17;
constexpr float kBlinkFrameSeconds = 0.2f;

// All six buttons share both X values and travel 1570 canvas units in half a second; only their Ys
// come from the table.
constexpr float kButtonParkedX = -1500;
constexpr float kButtonX = 70;
constexpr float kButtonSlideSeconds = 0.5f;
constexpr int kSettingsPanelZ = 500;

}  // namespace

bool Dressup_playarea::init() {
    if (!Screen::init()) return false;
    setKeypadEnabled(true);
    storeCanvas();

    addImage("background", "Dress_I Pad Size.png", {384, 512});
    addCharacter();
    addOutfitLayers();
    addCategoryButtons();
    addItemPanel();
    addThumbnails();
    video_button = addImage("video_button", "video_ads_button.png", {710, 960});
    if (video_button) video_button->setScale(0.9f * sx, 0.9f * sy);
    addChild(Setting_Playarea::create(), kSettingsPanelZ);
    std::vector<std::string> fields;
    // The hints get the field names in the order of kTestOrder, hair first and shoe last.
    for (Outfit c : kTestOrder) fields.emplace_back(category(c).panel.field);
    hint::addHintHand(*this, itemPanelHints(*this, std::move(fields)));

    // Registered last, so that a touch finds the panel, layers and thumbnails already in place.
    registerTouchListener();
    return true;
}

void Dressup_playarea::addCharacter() {
    character = addImage("character", "dress_Character1.png", {396.978f, 467.074f});
    if (!character) return;
    std::vector<std::string> frames(kOpenEyeFrames, "dress_Character1.png");
    // The closed-eye frame comes last, so each cycle opens with 3.4 s of open eyes and shuts them
    // from 3.4 to 3.6 s.
    frames.push_back("dress_Character2.png");
    character->runAction(
        eng::RepeatForever::create(eng::Animate::create(std::move(frames), kBlinkFrameSeconds)));
}

// The blusher never changes here; the six outfit layers start with item 2 each.
void Dressup_playarea::addOutfitLayers() {
    blusher_layer = addImage("blusher_layer", "Blusher-1_Use.png", {362.036f, 748.611f});
    if (blusher_layer) blusher_layer->setScale(0.95f * sx, 0.95f * sy);
    for (Outfit c : kLayerOrder) {
        const OutfitCategory& row = category(c);
        eng::Sprite* layer = addImage((std::string(row.panel.field) + "_layer").c_str(),
                                      item_panel::itemFile(row.panel.useImage, kDefaultItem), row.layerAt);
        if (layer) layer->setLocalZOrder(row.layerZ);
        // Only the sprite is recorded: choice stays 0 although item 2 is on show, because 0 stands
        // for the default.
        outfit(c).layer = layer;
    }
}

void Dressup_playarea::addCategoryButtons() {
    for (Outfit c : kButtonOrder) {
        const OutfitCategory& row = category(c);
        eng::Sprite* button = addImage((std::string(row.panel.field) + "_button").c_str(),
                                       row.panel.buttonImage, {kButtonParkedX, row.buttonStartY});
        outfit(c).button = button;
        if (!button) continue;
        button->setLocalZOrder(row.buttonZ);
        item_panel::slideTo(*button, {sx, sy}, {kButtonX, row.buttonEndY}, kButtonSlideSeconds);
    }
}

// The panel and its arrows wait off the right edge until the first category opens.
void Dressup_playarea::addItemPanel() {
    eng::Sprite* side_panel = addImage("side_panel", "Side-Penal.png", {item_panel::kParkX, 520});
    if (side_panel) side_panel->setScale(sx, 0.9f * sy);
    eng::Sprite* next_button = addImage("next_button", "dress_up_next_button.png", {item_panel::kParkX, 150});
    eng::Sprite* back_button = addImage("back_button", "dress_up_back_button.png", {item_panel::kParkX, 905});
    // The panel object is built after its three sprites because it takes their pointers; no member
    // of this class keeps them separately.
    panel = item_panel::SidePanel(kPanelLayout, {sx, sy}, side_panel, next_button, back_button);
}

// Their resting points off the panel decide the straight lines along which they first slide in.
void Dressup_playarea::addThumbnails() {
    for (Outfit c : kTestOrder) {
        // Added after the side panel, so at equal z-orders the thumbnails are drawn over it.
        outfit(c).items =
            item_panel::Thumbnails::resting(*this, {sx, sy}, category(c).panel, kOutfitItems, 0.6f);
    }
}

void Dressup_playarea::onBackKey() {
    goToHub();
}
