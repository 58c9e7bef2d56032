// When the spa's effects show, frame by frame at 60 frames a second: the rest after each step, the
// panel's page turns, the cucumber slices' timers, the next tool's breathing, how long drops take to
// dry and pimples to shrink; and where the tools in hand carry their spray and tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/sprite.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "tests/game/menu_player.h"
#include "tests/game/spa_player.h"

namespace {

using test::Harness;

std::string nth(const std::string& field, int n) {
    return field + "_" + std::to_string(n);
}

bool gateOpen(Harness& h) {
    return h.stage().dispatcher().isEnabled();
}

// Frames after the tool left the hand (the finger held still): how many the touch rests, the first in
// which the panel has started to turn, the one that makes the next step current.
struct StepEnd {
    int step;
    int restFrames;
    int turnAfter;  // 0: the panel stays on its page
    int nextAfter;  // 0: in the frame the tool left
    bool nextBreathes;
};

// A rest of 1 s is 60 frames, of 0.8 s 48; a page turn starts after 0.5 s. The left slice hands on
// after 1 s, the right one after 2 s, followed by a rest of 0.8 s.
constexpr StepEnd kStepEnds[] = {
    {1, 60, 0, 0, true},   {2, 60, 0, 0, true},    {3, 60, 30, 0, false}, {4, 60, 0, 0, true},
    {5, 60, 0, 0, true},   {6, 60, 30, 0, false},  {7, 60, 0, 60, true},  {8, 108, 0, 120, false},
    {9, 60, 0, 0, true},   {10, 48, 30, 0, false}, {11, 60, 0, 0, false}, {12, 60, 0, 0, true},
    {13, 60, 30, 0, true}, {14, 0, 0, 0, true},    {15, 48, 0, 0, false},
};

// Plays the step until its tool leaves the hand and keeps the finger down there; false if it never left.
bool workUntilTheToolLeaves(Harness& h, int step, eng::Vec2& finger) {
    if (!test::bringToolOnScreen(h, step)) return false;
    const test::SpaPlan plan = test::spaPlan(step);
    finger = test::spaCentre(h, nth("panel_tool", step));
    if (!test::touchTool(h, step)) return false;
    for (const std::string& target : plan.targets) {
        if (test::moveTo(h, step, finger, test::spaCentre(h, target) - plan.workingEnd)) return true;
        if (test::wiggle(h, step, finger, 0.1)) return true;
    }
    if (plan.rest != eng::Vec2{} && test::moveTo(h, step, finger, plan.rest)) return true;
    return test::wiggle(h, step, finger, 5.0);
}

bool breathes(Harness& h, const std::string& name) {
    const eng::Node* node = h.find(name);
    float smallest = node->scaleX(), largest = smallest;
    for (int frame = 0; frame < 40; ++frame) {
        h.frames(1);
        smallest = std::min(smallest, node->scaleX());
        largest = std::max(largest, node->scaleX());
    }
    return largest - smallest > 0.02f;
}

TEST(SpaTiming, EveryStepRestsTurnsAndHandsOnAtItsOwnFrame) {
    Harness h;
    resetGameState();
    h.run(spa_screen_playarea::createScene());
    h.frames(1);
    for (const StepEnd& end : kStepEnds) {
        SCOPED_TRACE("step " + std::to_string(end.step));
        eng::Vec2 finger;
        ASSERT_TRUE(workUntilTheToolLeaves(h, end.step, finger));
        const float panelX = h.find("tool_panel")->position().x;
        int rest = 0, turn = 0, next = test::spaScreen(h)->toolNeedToUse() == end.step + 1 ? 0 : -1;
        for (int frame = 1; frame <= 200; ++frame) {
            if (!gateOpen(h)) ++rest;
            h.frames(1);
            if (turn == 0 && h.find("tool_panel")->position().x != panelX) turn = frame;
            if (next < 0 && test::spaScreen(h)->toolNeedToUse() == end.step + 1) next = frame;
        }
        EXPECT_EQ(rest, end.restFrames);
        // Frame times add up to the half second in the 30th or the 31st frame.
        EXPECT_GE(turn, end.turnAfter);
        EXPECT_LE(turn, end.turnAfter == 0 ? 0 : end.turnAfter + 1);
        EXPECT_EQ(next, end.nextAfter);
        h.up(finger.x, finger.y);
        h.advance(1);
        if (end.step < 15) {
            EXPECT_EQ(breathes(h, nth("panel_tool", end.step + 1)), end.nextBreathes);
        }
    }
}

// Frames until the node has shrunk to nothing, at most two seconds' worth.
int framesUntilGone(Harness& h, const std::string& name) {
    const eng::Node* node = h.find(name);
    int frames = 0;
    while (node->scaleX() != 0 && frames < 120) {
        h.frames(1);
        ++frames;
    }
    return frames;
}

// One move over a drop dries it in half a second; one move over a pimple shrinks it away in one.
TEST(SpaTiming, ADropDriesInThirtyFramesAndAPimpleShrinksInSixty) {
    Harness h;
    test::openSpaAt(h, 3);
    const eng::Vec2 drop = test::spaCentre(h, "water_drops_1");
    test::takeTool(h, 3, {384, 300});
    h.move(drop.x, drop.y);
    h.move(384, 300);
    const int dried = framesUntilGone(h, "water_drops_1");
    EXPECT_GE(dried, 28);  // the two moves
    EXPECT_LE(dried, 29);
    h.up(384, 300);
    h.advance(2);

    for (int step = 3; step <= 10; ++step) ASSERT_TRUE(test::playSpaStep(h, step)) << "step " << step;
    // The remover's tip lies 110 points left of and 15 above the finger.
    const eng::Vec2 pimple = test::spaCentre(h, "pimples_1") + eng::Vec2{110, -15};
    test::takeTool(h, 11, {384, 300});
    h.move(pimple.x, pimple.y);
    h.move(384, 300);
    const int shrunk = framesUntilGone(h, "pimples_1");
    EXPECT_GE(shrunk, 58);
    EXPECT_LE(shrunk, 59);
    EXPECT_EQ(h.find("pimples_2")->scaleX(), 1);
}

// Taken from the panel and moved, the shower's spray comes out 15 points left of and 20 above the
// finger, its hidden marker under the head 65 left and 15 above.
TEST(SpaTools, TheShowerSpraysJustLeftOfTheFinger) {
    Harness h;
    test::openSpaAt(h, 2);
    test::takeTool(h, 2, {384, 600});
    EXPECT_EQ(h.find("use_tool_2")->position(), eng::Vec2(384, 600));
    EXPECT_EQ(h.find("spray_2")->position(), eng::Vec2(369, 620));
    EXPECT_EQ(h.find("marker_2")->position(), eng::Vec2(319, 615));
}

// The queen winces at the hairs plucked near the middle of her brows, not at their outer ends.
TEST(SpaTools, TheQueenWincesAtTheInnerHairsOnly) {
    struct Pluck {
        const char* hair;
        eng::Vec2 tip;  // where the tweezers' tip meets that hair and no other
        bool winces;
    };
    const Pluck kPlucks[] = {
        {"brow_hairs_left_1", {321.6f, 750}, false},    {"brow_hairs_right_1", {475, 752.7f}, false},
        {"brow_hairs_left_2", {331.1f, 711.7f}, true},  {"brow_hairs_right_2", {441.9f, 709.7f}, true},
        {"brow_hairs_right_3", {505.5f, 714.7f}, true},
    };
    Harness h;
    test::openSpaAt(h, 13);
    for (const Pluck& p : kPlucks) {
        SCOPED_TRACE(p.hair);
        ASSERT_TRUE(test::touchTool(h, 13));
        // The tip lies 90 points left of and 10 above the finger.
        const eng::Vec2 finger = p.tip + eng::Vec2{90, -10};
        h.move(finger.x, finger.y);
        EXPECT_EQ(h.find(p.hair)->scaleX(), 0);
        EXPECT_EQ(h.find("character_overlay")->isVisible(), p.winces);
        h.up(finger.x, finger.y);
        h.advance(0.5);
    }
}

}  // namespace
