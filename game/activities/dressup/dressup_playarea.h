#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/activities/common/side_panel.h"
#include "game/activities/dressup/outfit_categories.h"
#include "game/app/screen.h"

// The dress-up activity: the blinking queen in her default outfit, six category buttons sliding in
// from the left, an item panel of two pages of five thumbnails per category, the video button and the
// settings panel. A tapped thumbnail puts its item on the queen at once and is celebrated.
class Dressup_playarea : public Screen {
  public:
    static std::unique_ptr<Dressup_playarea> create() { return eng::make<Dressup_playarea>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<Dressup_playarea>(); }

    bool init() override;
    const char* className() const override { return "Dressup_playarea"; }

    // The celebration of an applied item.
    void finel_particle();

    // Number (1 to 10) of the item of the category applied last; 0 while the default shows.
    int choice(Outfit c) const { return outfit(c).choice; }
    // 1 for the category the item panel shows (none before the first button tap), else 0.
    int isOpen(Outfit c) const { return outfit(c).open; }
    int panelPage() const { return panel.page(); }

  protected:
    bool onTouchBegan(const eng::Touch& touch) override;
    void onBackKey() override;

  private:
    // What the scene holds of one category.
    struct OutfitState {
        int open = 0;
        int choice = 0;
        eng::Sprite* button = nullptr;
        eng::Sprite* layer = nullptr;
        item_panel::Thumbnails items;
    };

    static const item_panel::PanelLayout kPanelLayout;

    // Building, in drawing order.
    void addCharacter();
    void addOutfitLayers();
    void addCategoryButtons();
    void addItemPanel();
    void addThumbnails();

    // Touch-down tests.
    void nextTapped();
    void backTapped();
    void openCategory(Outfit c);
    void applyItem(Outfit c, int n);

    // The category the panel shows; none before the first one opens.
    std::optional<Outfit> shownCategory() const;

    OutfitState& outfit(Outfit c) { return outfits[static_cast<int>(c)]; }
    const OutfitState& outfit(Outfit c) const { return outfits[static_cast<int>(c)]; }

    std::array<OutfitState, kOutfitCount> outfits;
    item_panel::SidePanel panel;
    eng::Sprite* character = nullptr;
    eng::Sprite* blusher_layer = nullptr;
    eng::Sprite* video_button = nullptr;
    int celebration_x = 0, celebration_y = 0;
};
