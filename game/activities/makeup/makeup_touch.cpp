// The makeup activity's touch-down: the video button and the four arrows (the first that holds the
// touch), the category buttons, then the thumbnails. Only plain images, hit by their boxes.
#include "engine/core/log.h"
#include "game/activities/common/celebration.h"
#include "game/activities/common/item_application.h"
#include "game/activities/makeup/makeup_screen_playarea.h"
#include "game/app/sound.h"

namespace {
// 0.2 s longer than the layout's slideSeconds of 0.5, so touches come back after a slide of that
// length has ended.
constexpr float kOpenGate = 0.7f;
constexpr float kCelebrationGate = 0.7f;
// One threshold for all eight categories, handed to putOn() with every applied item.
constexpr int kAdThreshold = 25;
}  // namespace

// The panel at (700, 680); the next arrow comes back with the back arrow at (726.437, 370), one unit
// right of where it first came in.
const item_panel::PanelLayout Makeup_screen_playarea::kPanelLayout{.panelAt = {700, 680},
                                                                   .nextX = 725.437f,
                                                                   .backParked = {1500, 970},
                                                                   .nextParked = {1500, 170},
                                                                   .backShown = {716, 1000},
                                                                   .nextReturned = {726.437f, 370},
                                                                   .slideSeconds = 0.5f,
                                                                   .forwardSound = "click.mp3",
                                                                   .backSound = "click.mp3"};

bool Makeup_screen_playarea::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = convertToNodeSpace(touch.location);
    testArrowsAndVideo(p);
    // Every touch tests every closed category's button, where the arrows may just have placed it.
    for (int id = 0; id < kCategories; ++id) {
        const CategoryState& c = category_states[id];
        // The flag is read afresh for each id, and openCategory() changes it during the loop: a
        // category that was open and comes later in the order counts as closed once an earlier one
        // has opened.
        if (c.open == 0 && item_panel::hit(c.button, p)) {
            openCategory(static_cast<CategoryId>(id));
        }
    }
    for (int id = 0; id < kCategories; ++id) {
        // There is no test of the open flag here: thumbnails of closed categories are out of reach
        // because they are parked off the right edge.
        category_states[id].items.forEachTouched(p,
                                                 [&](int n) { applyItem(static_cast<CategoryId>(id), n); });
    }
    return true;
}

void Makeup_screen_playarea::testArrowsAndVideo(eng::Vec2 p) {
    auto holds = [&](const eng::Node* node) { return item_panel::hit(node, p); };
    // The else chain limits a touch to one action, even when a turn of the bar moves another arrow
    // under the finger.
    if (holds(video_button)) {
        watchRewardedVideo();
    } else if (holds(tool_next_button)) {
        turnToolBar(true);
    } else if (holds(tool_back_button)) {
        turnToolBar(false);
    } else if (holds(panel.next())) {
        turnPanelForward();
    } else if (holds(panel.back())) {
        turnPanelBack();
    }
}

// The page counter is not held in 1 to 3; a page with no row places nothing.
void Makeup_screen_playarea::turnToolBar(bool forward) {
    playSound("click.mp3");
    tool_page += forward ? 1 : -1;
    for (const ToolRow& row : kToolRows) {
        // At most one row fits. From page 1, forward gives page 2 and the first row; from page 3,
        // back also gives page 2 but the third row.
        if (row.forward != forward || row.page != tool_page) continue;
        // The table is static while the arrows belong to a scene, so the row names a member and
        // this screen supplies the sprite.
        place(this->*row.arrow, row.arrowAt);
        for (int i = 0; i < row.placedCount; ++i) {
            place(category_states[row.placed[i].category].button, row.placed[i].at);
        }
    }
}

void Makeup_screen_playarea::openCategory(CategoryId opened) {
    // Clearing every flag first keeps at most one category open, which shownCategory() relies on.
    for (CategoryState& state : category_states) state.open = 0;
    const Category& shown = kCategoryTable[opened];
    category_states[opened].open = 1;
    closeTouchGate();
    reopenTouchGateAfter(kOpenGate);
    playSound(shown.openSound);

    // Items 6 to 10 of the opened category are parked already.
    panel.open(category_states[opened].items, shown.panel.roads, shown.nextButtonY);

    for (int id = 0; id < kCategories; ++id) {
        if (id == opened) continue;
        const Category& away = kCategoryTable[id];
        item_panel::Thumbnails& items = category_states[id].items;
        // The default sendsAtOnce, kCategories, never equals an id in this loop. When it does name
        // a category, that one's thumbnails take the opened category's parking Ys.
        if (id == shown.sendsAtOnce) {
            items.place(1, item_panel::kParkX, shown.awayYs);
        } else if (away.awayAtOnce) {
            // Hair is the row with this flag set: opening the lens puts the hair thumbnails
            // straight on their parking Ys, while the others slide there. Those points matter
            // later, as the next slide in starts from them.
            items.place(1, item_panel::kParkX, away.awayYs);
        } else {
            items.slide(1, item_panel::kParkX, away.awayYs);
        }
    }
}

void Makeup_screen_playarea::turnPanelForward() {
    const CategoryId shown = shownCategory();
    // With no category open there are no thumbnails to page, and kCategories would index past the
    // end of both arrays, so the panel turns alone.
    if (shown == kCategories)
        panel.turnForward();
    else
        panel.turnForward(&category_states[shown].items, &kCategoryTable[shown].panel.roads);
}

void Makeup_screen_playarea::turnPanelBack() {
    const CategoryId shown = shownCategory();
    // The same guard as in turnPanelForward(), for the same reason.
    if (shown == kCategories)
        panel.turnBack();
    else
        panel.turnBack(&category_states[shown].items, &kCategoryTable[shown].panel.roads);
}

void Makeup_screen_playarea::applyItem(CategoryId id, int n) {
    const Category& c = kCategoryTable[id];
    // Without a layer sprite the image change is skipped, but the celebration still runs. Item 3
    // of the lips uses "Lips 3_Use.png".
    if (eng::Sprite* layer = category_states[id].layer)
        item_panel::putOn(*layer, c.panel.useImage, n, kAdThreshold);
    finel_particle();
}

void Makeup_screen_playarea::finel_particle() {
    // Touches stay shut for 0.7 s from here, so another item cannot be applied during that time.
    closeTouchGate();
    reopenTouchGateAfter(kCelebrationGate);
    item_panel::celebrate(*this, canvas(358, 560), {sx, sy}, 5);
}

void Makeup_screen_playarea::place(eng::Node* node, eng::Vec2 canvasPoint) {
    // Moves the node at once, with no slide; a button or arrow whose sprite is null is passed
    // over.
    if (node) node->setPosition(canvas(canvasPoint.x, canvasPoint.y));
}
