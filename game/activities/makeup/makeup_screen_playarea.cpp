/*
 * Builds the makeup scene from static tables and answers which category is open. Each category's
 * button, layer and thumbnails are kept in category_states, whose index is the CategoryId that
 * also indexes kCategoryTable, so the two must stay in the same order. The touch code later moves
 * these sprites and sets the open flags that shownCategory() reads.
 */
#include "game/activities/makeup/makeup_screen_playarea.h"

#include <string>
#include <vector>

#include "game/activities/common/item_panel_hints.h"
#include "game/activities/common/setting_playarea.h"
#include "game/app/hub.h"

bool Makeup_screen_playarea::init() {
    if (!Screen::init()) return false;
    setKeypadEnabled(true);
    // Must agree with kButtonSpots, which puts the lens, eyelash and eye shadow buttons on the
    // bar; the first forward turn then makes it 2 and finds the row for that page.
    tool_page = 1;
    storeCanvas();

    addImage("background", "makeup_I-Pad-Size.png", {384, 512});
    addImage("character", "makeup_character_main.png", {390.988f, 560.920f});
    addLayers();
    addToolBar();
    addItemPanel();
    addThumbnails();
    video_button = addImage("video_button", "video_ads_button.png", {60.431f, 840.251f});
    if (video_button) video_button->setScale(0.7f * sx, 0.7f * sy);
    addChild(Setting_Playarea::create(), 5);
    std::vector<std::string> fields;
    for (const Category& c : kCategoryTable) fields.emplace_back(c.panel.field);
    hint::addHintHand(*this, itemPanelHints(*this, std::move(fields)));

    registerTouchListener();
    return true;
}

// Each layer starts from its category's default item and only ever changes its image.
void Makeup_screen_playarea::addLayers() {
    for (const Spot& spot : kLayerSpots) {
        // Indexed by the spot's own category, not by loop position, because kLayerSpots is sorted
        // by drawing order. For hair, default item 8 turns "makeupHair %d_Use.png" into
        // "makeupHair 8_Use.png".
        const Category& c = kCategoryTable[spot.category];
        const std::string name = std::string(c.panel.field) + "_layer";
        category_states[spot.category].layer =
            addImage(name.c_str(), item_panel::itemFile(c.panel.useImage, c.defaultItem), spot.at);
    }
}

void Makeup_screen_playarea::addToolBar() {
    if (eng::Sprite* lower = addImage("tool_bar_lower", "Bottom-Penall.png", {384, 40.579f}))
        lower->setScale(sx, 1.2f * sy);
    addImage("tool_bar_upper", "Bottom-Penall.png", {384, 159.579f});
    tool_next_button = addImage("tool_next_button", "down_panal_next_button.png", {735.422f, 310.335f});
    // On page 1 this arrow is centred 30 units beyond the left edge; turning forward to page 2
    // brings it in to X 30.
    tool_back_button = addImage("tool_back_button", "down_panal_back_button.png", {-30, 310.335f});
    for (const Spot& spot : kButtonSpots) {
        const Category& c = kCategoryTable[spot.category];
        const std::string name = std::string(c.panel.field) + "_button";
        category_states[spot.category].button = addImage(name.c_str(), c.panel.buttonImage, spot.at);
    }
}

void Makeup_screen_playarea::addItemPanel() {
    eng::Sprite* side_panel = addImage("side_panel", "Side-Penal.png", {1500, 520});
    if (side_panel) side_panel->setScale(sx, 0.8f * sy);
    eng::Sprite* next_button = addImage("next_button", "dress_up_next_button.png", {1500, 140});
    if (next_button) next_button->setScale(0.95f * sx, 0.95f * sy);
    eng::Sprite* back_button = addImage("back_button", "dress_up_back_button.png", {1500, 905});
    if (back_button) back_button->setScale(0.9f * sx, 0.9f * sy);
    panel = item_panel::SidePanel(kPanelLayout, {sx, sy}, side_panel, next_button, back_button);
}

// Made in the table's order, all waiting off the right edge; the resting Ys decide the line along
// which each later slides in.
void Makeup_screen_playarea::addThumbnails() {
    for (int id = 0; id < kCategories; ++id) {
        const Category& c = kCategoryTable[id];
        // The count comes from the table because it varies: the blusher has 8 items, the other
        // categories 10.
        category_states[id].items =
            item_panel::Thumbnails::resting(*this, {sx, sy}, c.panel, c.itemCount, c.thumbScale);
    }
}

Makeup_screen_playarea::CategoryId Makeup_screen_playarea::shownCategory() const {
    // At most one flag is set, as openCategory() clears them all before setting its own, so the
    // first hit is the answer.
    for (int id = 0; id < kCategories; ++id) {
        if (category_states[id].open) return static_cast<CategoryId>(id);
    }
    // One past the last valid index: callers must test for it before using the result on
    // category_states or kCategoryTable.
    return kCategories;
}

void Makeup_screen_playarea::onBackKey() {
    goToHub();
}
