#pragma once

#include <array>
#include <memory>
#include <span>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/activities/common/side_panel.h"
#include "game/activities/common/thumbnails.h"
#include "game/app/screen.h"

// The makeup activity: the queen with eight makeup layers in their default look, a tool bar of eight
// category buttons on three pages, an item panel on the right that shows one category's thumbnails
// five at a time, and a celebration for every item put on. Nothing is kept when the scene goes.
class Makeup_screen_playarea : public Screen {
  public:
    // The categories in the order their buttons and thumbnails are tested.
    enum CategoryId { kLens, kHair, kEyelash, kEyeShadow, kLips, kBlusher, kEarring, kNecklace, kCategories };

    struct Category {
        item_panel::Category panel;  // its name, images, resting points and roads
        int toolPage;                // the tool-bar page that shows the button
        float thumbScale;
        int defaultItem;
        int itemCount;
        const char* openSound;
        float nextButtonY;      // the panel's forward arrow stops at (725.437, this) on opening
        item_panel::Ys awayYs;  // parking Ys when another category opens (X = 1500)
        bool awayAtOnce;        // placed there at once rather than moved
        // When this category opens, the thumbnails of the one named here go at once to this one's
        // parking points rather than to their own.
        CategoryId sendsAtOnce = kCategories;
    };
    static std::span<const Category> categories();

    static std::unique_ptr<Makeup_screen_playarea> create() { return eng::make<Makeup_screen_playarea>(); }
    static std::unique_ptr<eng::Scene> createScene() { return sceneWith<Makeup_screen_playarea>(); }
    bool init() override;
    const char* className() const override { return "Makeup_screen_playarea"; }

    // The celebration after every applied item.
    void finel_particle();

    int panelPage() const { return panel.page(); }
    int toolPage() const { return tool_page; }
    // The category the item panel shows, or kCategories before the first one opens.
    CategoryId shownCategory() const;

  protected:
    bool onTouchBegan(const eng::Touch& touch) override;
    void onBackKey() override;

  private:
    // What the scene holds of one category.
    struct CategoryState {
        int open = 0;
        eng::Sprite* button = nullptr;
        eng::Sprite* layer = nullptr;
        item_panel::Thumbnails items;
    };
    struct Spot {
        CategoryId category;
        eng::Vec2 at;
    };
    // One row of the tool bar's paging: what is placed when tool_page becomes page.
    struct ToolRow {
        int page;
        bool forward;
        eng::Sprite* Makeup_screen_playarea::*arrow;
        eng::Vec2 arrowAt;
        Spot placed[6];
        int placedCount;
    };
    static const Category kCategoryTable[kCategories];
    static const Spot kLayerSpots[kCategories];
    static const Spot kButtonSpots[kCategories];
    static const ToolRow kToolRows[4];
    static const item_panel::PanelLayout kPanelLayout;

    void addLayers();
    void addToolBar();
    void addItemPanel();
    void addThumbnails();

    // Touch-down stages.
    void testArrowsAndVideo(eng::Vec2 p);
    void turnToolBar(bool forward);
    void openCategory(CategoryId c);
    void turnPanelForward();
    void turnPanelBack();
    void applyItem(CategoryId c, int n);
    void place(eng::Node* node, eng::Vec2 canvasPoint);

    std::array<CategoryState, kCategories> category_states;
    item_panel::SidePanel panel;
    int tool_page = 0;
    eng::Sprite* tool_next_button = nullptr;
    eng::Sprite* tool_back_button = nullptr;
    eng::Sprite* video_button = nullptr;
};
