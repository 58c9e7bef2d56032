/*
 * Drives the dress-up activity by tapping named nodes and then advancing the harness's clock, so
 * that the next step meets a settled screen. The fixture resets the game state and enters through
 * the hub; the helpers for categories and pages combine into putting on one item.
 */
#include "tests/game/dressup_player.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/app/game_state.h"
#include "game/screens/level_screen.h"
#include "tests/game/menu_player.h"

namespace test {

void enterDressupThroughTheHub(Harness& h) {
    h.run(level_screen::createScene());
    h.frames(1);
    enterDressupFromTheHub(h);
}

void enterDressupFromTheHub(Harness& h) {
    ASSERT_EQ(runningScreen(h), "level_screen");
    // A lock_menu left of x 768 means the entry is still locked: the first tap then brings up the
    // popup, and its rate button unlocks the entry for the tap below.
    if (h.find("lock_menu")->position().x < 768) {
        tapOn(h, "dressup_button");
        tapOn(h, "rate_button");
        h.frames(1);
    }
    tapOn(h, "dressup_button");
    h.advance(2.1);
    ASSERT_EQ(runningScreen(h), "Dressup_playarea");
    ASSERT_EQ(runningTransition(h), nullptr);
}

Dressup_playarea* dressup(Harness& h) {
    eng::Scene* scene = h.stage().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<Dressup_playarea*>(scene->children().front());
}

DressupVisit::DressupVisit() {
    resetGameState();
    enterDressupThroughTheHub(h);
    screen = dressup(h);
}

std::string nodeName(Outfit c, const char* part) {
    return std::string(category(c).panel.field) + "_" + part;
}

std::string thumbName(Outfit c, int n) {
    return nodeName(c, "thumb_") + std::to_string(n);
}

void openCategory(Harness& h, Outfit c) {
    tapOn(h, nodeName(c, "button"));
    h.advance(1.05);
}

void nextPage(Harness& h) {
    tapOn(h, "next_button");
    h.advance(0.85);
}

void previousPage(Harness& h) {
    tapOn(h, "back_button");
    h.advance(0.85);
}

void applyItem(Harness& h, Outfit c, int n) {
    Dressup_playarea* screen = dressup(h);
    ASSERT_NE(screen, nullptr);
    if (!screen->isOpen(c)) openCategory(h, c);
    // Items 1 to 5 lie on page 0 and the rest on page 1, so item 7 asked for on page 0 takes one
    // next tap. The page is read only after opening, which sets it back to 0.
    const int page = n > kItemsOnAPage ? 1 : 0;
    if (screen->panelPage() < page) nextPage(h);
    if (screen->panelPage() > page) previousPage(h);
    tapOn(h, thumbName(c, n));
    h.advance(1.05);
}

}  // namespace test
