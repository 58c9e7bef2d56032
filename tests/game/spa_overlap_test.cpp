// What one finger finds where things lie on top of each other: a touch inside a page arrow and a
// panel tool at once, and a remover's tip over the place of a pimple already taken away.
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "tests/game/menu_player.h"
#include "tests/game/spa_player.h"

namespace {

using test::Harness;

void expectAt(const eng::Node* node, eng::Vec2 at) {
    EXPECT_NEAR(node->position().x, at.x, 1e-3f) << node->name();
    EXPECT_NEAR(node->position().y, at.y, 1e-3f) << node->name();
}

// A node's box on the screen (the tool panel moves but never scales).
eng::Rect screenBox(const eng::Node& node) {
    eng::Rect box = node.boundingBox();
    box.origin = node.parent()->convertToWorldSpace(box.origin);
    return box;
}

int stops(Harness& h) {
    return test::count(h.audio().calls(), "stopAllEffects");
}

// Once the back arrow has come fully onto the screen it overlaps a corner of the steamer on the last
// page (by 4 units when the steamer breathes out fully): one touch there turns the panel back and
// takes the steamer as well.
TEST(SpaOverlap, ATouchOnTheBackArrowOverTheSteamerTurnsThePanelBackAndTakesTheSteamer) {
    Harness h;
    test::openSpaAt(h, 1);
    // Back from the first page and next again: the panel is where it started, the arrow on screen.
    const eng::Rect reachingIn = h.find("back_button")->boundingBox();
    h.tap(reachingIn.maxX() / 2, reachingIn.midY());
    h.advance(1.1);
    test::tapOn(h, "next_button");
    h.advance(1.6);
    const eng::Node* back = h.find("back_button");
    expectAt(back, {30, 380.335f});
    ASSERT_EQ(test::spaScreen(h)->panelPage(), 0);
    for (int s = 1; s < 14; ++s) ASSERT_TRUE(test::playSpaStep(h, s)) << "step " << s;

    // The steamer breathes; touch the arrow's corner when the steamer reaches over it.
    const eng::Node* steamer = h.find("panel_tool_14");
    const eng::Rect arrow = back->boundingBox();
    const eng::Vec2 corner{arrow.maxX() - 2, arrow.minY() + 10};
    for (int frame = 0; frame < 60 && !screenBox(*steamer).containsPoint(corner - eng::Vec2{1, 0}); ++frame)
        h.frames(1);
    ASSERT_TRUE(screenBox(*steamer).containsPoint(corner));
    test::forget(h);
    h.down(corner.x, corner.y);

    EXPECT_EQ(test::spaScreen(h)->panelPage(), -1);
    expectAt(h.find("next_button"), {735.422f, 380.335f});
    EXPECT_EQ(test::spaScreen(h)->toolUsing(), 14);
    expectAt(steamer, {2000, 2000});
    EXPECT_EQ(test::count(h.effectsPlayed(), "click.mp3"), 2);
    // The arrow's pause holds the steamer back for a second; then it follows the finger.
    h.move(corner.x + 5, corner.y);
    expectAt(h.find("use_tool_14"), {3272, 258.417f});
    h.advance(1.1);
    h.move(corner.x + 5, corner.y);
    expectAt(h.find("use_tool_14"), corner + eng::Vec2{5, 0});
}

// The remover looks for the first pimple under its tip, gone or not: over the place of one already
// taken away it takes it again, cutting the sounds, and the step goes on.
TEST(SpaOverlap, ARemoverOverAPimpleAlreadyGoneTakesItAgain) {
    Harness h;
    test::openSpaAt(h, 11);
    const eng::Vec2 tipToFinger{110, -15};
    const eng::Vec2 over = test::spaCentre(h, "pimples_1") + tipToFinger;
    test::takeTool(h, 11, over);
    h.advance(1.1);
    const eng::Node* gone = h.find("pimples_1");
    ASSERT_EQ(gone->scaleX(), 0);

    test::forget(h);
    h.move(over.x, over.y - 100);
    EXPECT_EQ(stops(h), 0) << "the tip is over bare skin";
    h.move(over.x + 1, over.y);
    EXPECT_EQ(stops(h), 1);
    EXPECT_EQ(gone->scaleX(), 0);
    EXPECT_GT(gone->numberOfRunningActions(), 0u) << "its shrink starts again";
    EXPECT_EQ(test::spaScreen(h)->toolUsing(), 11);
    EXPECT_EQ(h.find("pimples_2")->scaleX(), 1);
}

}  // namespace
