// The makeup activity's touch-down: the video button and the four arrows (the first that holds the
// touch), the category buttons, then the thumbnails. Only plain images, hit by their boxes.
#include "engine/core/log.h"
#include "game/activities/common/celebration.h"
#include "game/activities/common/item_application.h"
#include "game/activities/makeup/makeup_screen_playarea.h"
#include "game/app/sound.h"

namespace {
constexpr float kArrowSeconds = 0.5f;
constexpr float kOpenGate = 0.7f;
constexpr float kCelebrationGate = 0.7f;
constexpr int kAdThreshold = 25;
}  // namespace

bool Makeup_screen_playarea::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = convertToNodeSpace(touch.location);
    testArrowsAndVideo(p);
    // Every touch tests every closed category's button, where the arrows may just have placed it.
    for (int id = 0; id < kCategories; ++id) {
        const CategoryState& c = category_states[id];
        if (c.open == 0 && c.button && c.button->boundingBox().containsPoint(p)) {
            openCategory(static_cast<CategoryId>(id));
        }
    }
    for (int id = 0; id < kCategories; ++id) {
        category_states[id].items.forEachTouched(p,
                                                 [&](int n) { applyItem(static_cast<CategoryId>(id), n); });
    }
    return true;
}

void Makeup_screen_playarea::testArrowsAndVideo(eng::Vec2 p) {
    auto holds = [&](eng::Sprite* node) { return node && node->boundingBox().containsPoint(p); };
    if (holds(video_button)) {
        watchRewardedVideo();
    } else if (holds(tool_next_button)) {
        turnToolBar(true);
    } else if (holds(tool_back_button)) {
        turnToolBar(false);
    } else if (holds(next_button)) {
        turnPanelForward();
    } else if (holds(back_button)) {
        turnPanelBack();
    }
}

// The page counter is not held in 1 to 3; a page with no row places nothing.
void Makeup_screen_playarea::turnToolBar(bool forward) {
    playSound("click.mp3");
    tool_page += forward ? 1 : -1;
    for (const ToolRow& row : kToolRows) {
        if (row.forward != forward || row.page != tool_page) continue;
        place(this->*row.arrow, row.arrowAt);
        for (int i = 0; i < row.placedCount; ++i) {
            place(category_states[row.placed[i].category].button, row.placed[i].at);
        }
    }
}

void Makeup_screen_playarea::openCategory(CategoryId opened) {
    for (CategoryState& state : category_states) state.open = 0;
    const Category& shown = kCategoryTable[opened];
    category_states[opened].open = 1;
    panel_page = 0;
    closeTouchGate();
    reopenTouchGateAfter(kOpenGate);
    playSound(shown.openSound);

    slide(side_panel, {700, 680}, kArrowSeconds);
    slide(next_button, {725.437f, shown.nextButtonY}, kArrowSeconds);
    slide(back_button, {1500, 970}, kArrowSeconds);
    // Items 6 to 10 of the opened category are parked already.
    category_states[opened].items.open(shown.panel.roads);

    for (int id = 0; id < kCategories; ++id) {
        if (id == opened) continue;
        const Category& away = kCategoryTable[id];
        item_panel::Thumbnails& items = category_states[id].items;
        if (id == shown.sendsAtOnce) {
            items.place(1, item_panel::kParkX, shown.awayYs);
        } else if (away.awayAtOnce) {
            items.place(1, item_panel::kParkX, away.awayYs);
        } else {
            items.slide(1, item_panel::kParkX, away.awayYs);
        }
    }
}

// The arrows swap places on every tap; the thumbnails change pages only when the counter becomes
// exactly 1 (forward) or 0 (back), so a second quick tap moves nothing but the arrows.
void Makeup_screen_playarea::turnPanelForward() {
    slide(next_button, {1500, 170}, kArrowSeconds);
    slide(back_button, {716, 1000}, kArrowSeconds);
    ++panel_page;
    playSound("click.mp3");
    const CategoryId shown = shownCategory();
    if (shown != kCategories && panel_page == 1) {
        category_states[shown].items.turnForward(kCategoryTable[shown].panel.roads);
    }
}

void Makeup_screen_playarea::turnPanelBack() {
    slide(back_button, {1500, 970}, kArrowSeconds);
    slide(next_button, {726.437f, 370}, kArrowSeconds);
    --panel_page;
    playSound("click.mp3");
    const CategoryId shown = shownCategory();
    if (shown != kCategories && panel_page == 0) {
        category_states[shown].items.turnBack(kCategoryTable[shown].panel.roads);
    }
}

void Makeup_screen_playarea::applyItem(CategoryId id, int n) {
    const Category& c = kCategoryTable[id];
    if (eng::Sprite* layer = category_states[id].layer)
        item_panel::putOn(*layer, c.panel.useImage, n, kAdThreshold);
    finel_particle(0.1f);
}

void Makeup_screen_playarea::finel_particle(float) {
    closeTouchGate();
    reopenTouchGateAfter(kCelebrationGate);
    celebration = item_panel::celebrate(*this, canvas(358, 560), {sx, sy}, 5);
}

void Makeup_screen_playarea::place(eng::Node* node, eng::Vec2 canvasPoint) {
    if (node) node->setPosition(canvas(canvasPoint.x, canvasPoint.y));
}

void Makeup_screen_playarea::slide(eng::Node* node, eng::Vec2 canvasPoint, float seconds) {
    if (node) item_panel::slideTo(*node, {sx, sy}, canvasPoint, seconds);
}
