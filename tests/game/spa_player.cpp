/*
 * Plays the spa treatment as a finger would, for tests that need it at a certain step. playSpaStep
 * pages the panel until the step's tool can be touched, takes it, leads its working end over the
 * targets from spaPlan, and waits for the game to take the tool away. openSpaAt repeats this from
 * step 1, since the steps build on each other. The finger position is passed along by reference,
 * so each movement starts where the last one ended.
 */
#include "tests/game/spa_player.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "tests/game/menu_player.h"

namespace test {

namespace {

constexpr double kFrame = 1.0 / 60;
// Well below the face: nothing a tool works on lies there, so the work already started can end.
constexpr eng::Vec2 kBelowTheFace{384, 300};
// The drops in the order a hand wiping the face would meet them.
const std::vector<std::string> kDropPath = {
    "water_drops_1", "water_drops_2", "water_drops_3", "water_drops_10", "water_drops_9",
    "water_drops_8", "water_drops_7", "water_drops_6", "water_drops_5",  "water_drops_4"};

std::vector<std::string> numbered(const std::string& field, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(field + "_" + std::to_string(i));
    return names;
}

}  // namespace

// Each plan lists the targets, the offset from finger to the tool's working end, and a resting
// place. An offset of (-110, 15) means the finger must be at the target's centre plus (110, -15)
// for the tip to lie on it.
SpaPlan spaPlan(int step) {
    const std::vector<std::string> hairs = {"brow_hairs_left_1",  "brow_hairs_left_2",  "brow_hairs_left_3",
                                            "brow_hairs_right_1", "brow_hairs_right_2", "brow_hairs_right_3"};
    switch (step) {
        case 1:
            return {{"face_mask"}, {0, 0}, {}};
        case 2:
            return {{"face_mask"}, {-65, 15}, {}};
        case 4:
            return {{"face_mask_2"}, {0, 0}, {}};
        case 5:
            return {{"face_mask_2"}, {-65, 15}, {}};
        case 3:
        case 6:
        case 9:
        case 10:
        case 15:
            return {kDropPath, {0, 0}, kBelowTheFace};
        case 7:
            return {{"eye_cucumber_left"}, {0, 0}, {}};
        case 8:
            return {{"eye_cucumber_right"}, {0, 0}, {}};
        case 11:
            return {numbered("pimples", 6), {-110, 15}, kBelowTheFace};
        case 12:
            return {numbered("pimple_dots", 6), {-102, 7}, kBelowTheFace};
        case 13:
            return {hairs, {-90, 10}, kBelowTheFace};
        case 14:
            // No targets: the tool is only held at the resting place until the step ends.
            return {{}, {0, 0}, kBelowTheFace};
        default:
            return {};
    }
}

// To open at step 11, steps 1 to 10 are played in full. A failed ASSERT leaves only this function,
// not the test that called it.
void openSpaAt(Harness& h, int step) {
    resetGameState();
    h.run(spa_screen_playarea::createScene());
    h.frames(1);
    for (int s = 1; s < step; ++s) ASSERT_TRUE(playSpaStep(h, s)) << "step " << s;
    ASSERT_EQ(spaScreen(h)->toolNeedToUse(), step);
}

// Leaves the finger down at the given place, so the caller can go on with moves. It uses EXPECT
// because ASSERT cannot be used in a function that returns a value.
eng::Vec2 takeTool(Harness& h, int step, eng::Vec2 to) {
    EXPECT_TRUE(bringToolOnScreen(h, step));
    EXPECT_TRUE(touchTool(h, step));
    h.move(to.x, to.y);
    return to;
}

spa_screen_playarea* spaScreen(const Harness& h) {
    eng::Scene* scene = h.scene();
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<spa_screen_playarea*>(scene->children().front());
}

eng::Vec2 spaCentre(const Harness& h, const std::string& name) {
    const eng::Node* node = h.find(name);
    // A missing node gets a place far outside the canvas, so onScreen is false for it.
    return node ? centreOf(*node) : eng::Vec2{-10000, -10000};
}

bool onScreen(eng::Vec2 p) {
    return p.x >= 0 && p.x <= 768 && p.y >= 0 && p.y <= 1024;
}

// Turns panel pages until the tool's centre is at least 20 units inside both side edges. It gives
// up after eight tries, or when the arrow it needs cannot be reached.
bool bringToolOnScreen(Harness& h, int step) {
    const std::string tool = "panel_tool_" + std::to_string(step);
    for (int tries = 0; tries < 8; ++tries) {
        const eng::Vec2 at = spaCentre(h, tool);
        if (at.x >= 20 && at.x <= 748) return true;
        const eng::Node* next = h.find("next_button");
        const eng::Node* back = h.find("back_button");
        const eng::Rect backBox = back->boundingBox();
        if (at.x > 748 && onScreen(centreOf(*next))) {
            tapOn(h, *next);
        } else if (backBox.maxX() > 0) {
            // Only the part of the arrow that reaches in from the edge can be touched.
            h.tap(std::max(backBox.midX(), backBox.maxX() / 2), backBox.midY());
        } else {
            return false;
        }
        // Gives the panel time to finish sliding before the tool's place is read again.
        h.advance(1.6);
    }
    return false;
}

bool touchTool(Harness& h, int step) {
    const std::string tool = "panel_tool_" + std::to_string(step);
    const eng::Vec2 at = spaCentre(h, tool);
    // While the treatment rests after a reward, touches do nothing; a child simply tries again.
    for (int tries = 0; tries < 20; ++tries) {
        h.down(at.x, at.y);
        // A tool that has been taken leaves its place on the panel for one outside the canvas,
        // which is the sign that the touch counted. The finger then stays down; after a touch that
        // did nothing it is lifted and tried again.
        if (!onScreen(spaCentre(h, tool))) return true;
        h.up(at.x, at.y);
        h.advance(0.25);
    }
    return false;
}

// A held tool sits exactly at the finger, so a different position, like a hidden or missing tool,
// means the game has taken it back.
bool toolLeftHand(const Harness& h, int step, eng::Vec2 finger) {
    const eng::Node* tool = h.find("use_tool_" + std::to_string(step));
    return !tool || !tool->isVisible() || tool->position() != finger;
}

// Splits the way into equal moves no longer than the stride: 100 units at a stride of 30 become
// four moves of 25. Even a distance of zero sends one move. True means the tool left the hand on
// the way, with finger at the last point reached.
bool moveTo(Harness& h, int step, eng::Vec2& finger, eng::Vec2 to, float stride) {
    const float dx = to.x - finger.x, dy = to.y - finger.y;
    const int moves = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / stride)));
    const eng::Vec2 from = finger;
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        finger = {from.x + dx * t, from.y + dy * t};
        h.move(finger.x, finger.y);
        if (toolLeftHand(h, step, finger)) return true;
    }
    return false;
}

bool wiggle(Harness& h, int step, eng::Vec2& finger, double seconds) {
    const eng::Vec2 centre = finger;
    const int moves = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < moves; ++i) {
        finger = {centre.x + ((i % 2) ? 3.0f : -3.0f), centre.y};
        h.move(finger.x, finger.y);
        if (toolLeftHand(h, step, finger)) return true;
    }
    return false;
}

// True only if the game took the tool back while the finger was still down; lifting the finger
// does not count as finishing the step.
bool playSpaStep(Harness& h, int step) {
    if (!bringToolOnScreen(h, step)) return false;
    const SpaPlan plan = spaPlan(step);
    eng::Vec2 finger = spaCentre(h, "panel_tool_" + std::to_string(step));
    if (!touchTool(h, step)) return false;
    bool left = false;
    for (const std::string& target : plan.targets) {
        const eng::Vec2 at = spaCentre(h, target) - plan.workingEnd;
        left = moveTo(h, step, finger, at);
        // A moment over each target, as a child's hand lingers.
        if (!left) left = wiggle(h, step, finger, 0.1);
        if (left) break;
    }
    // A resting place of (0, 0) stands for none, and the finger then stays over the last target.
    if (!left && plan.rest != eng::Vec2{}) left = moveTo(h, step, finger, plan.rest);
    // Keeps the tool moving for up to five seconds so that work already started can end, stopping
    // as soon as the tool is gone.
    if (!left) left = wiggle(h, step, finger, 5.0);
    h.up(finger.x, finger.y);
    h.advance(2.1);
    return left;
}

}  // namespace test
