// The spa's rules at the edges of each step, played through the panel and the face as a child would:
// how many rubs a cream and a wash take, which drops a shower must touch, what a lifted finger
// finishes, the cucumber slices, the steamer, the tweezers and the page buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "tests/game/menu_player.h"
#include "tests/game/spa_player.h"

namespace {

using test::Harness;
using test::openSpaAt;
using test::takeTool;

std::string nth(const std::string& field, int n) {
    return field + "_" + std::to_string(n);
}

bool inHand(const Harness& h, int step) {
    return test::spaScreen(h)->toolUsing() == step;
}

int played(const Harness& h, const std::string& file) {
    return test::count(h.effectsPlayed(), file);
}

std::vector<std::string> soundCalls(const Harness& h) {
    std::vector<std::string> calls;
    for (const eng::TraceEvent& e : h.trace())
        if (e.kind == "sound") calls.push_back(e.text.substr(0, e.text.find(" loop=")));
    return calls;
}

void expectAt(const eng::Node* node, eng::Vec2 at, const std::string& what = {}) {
    EXPECT_NEAR(node->position().x, at.x, 1e-3f) << what;
    EXPECT_NEAR(node->position().y, at.y, 1e-3f) << what;
}

bool allDropsAt(const Harness& h, float scale) {
    for (int i = 1; i <= 10; ++i)
        if (h.find(nth("water_drops", i))->scaleX() != scale) return false;
    return true;
}

// --- creams and washes ---

struct Rubbing {
    int step;
    const char* mask;
    eng::Vec2 workingEnd;
    int movesToFinish;
};

TEST(SpaSteps, ACreamIsOnAfterItsHundredAndTwentiethRubAndAWashOffAfterItsHundredAndThird) {
    const Rubbing kRubbings[] = {
        {1, "face_mask", {0, 0}, 120},
        {2, "face_mask", {-65, 15}, 103},
        {4, "face_mask_2", {0, 0}, 120},
        {5, "face_mask_2", {-65, 15}, 103},
    };
    for (const Rubbing& r : kRubbings) {
        SCOPED_TRACE("step " + std::to_string(r.step));
        Harness h;
        openSpaAt(h, r.step);
        const eng::Node* mask = h.find(r.mask);
        const int start = mask->opacity();
        const eng::Vec2 over = test::spaCentre(h, r.mask) - r.workingEnd;
        takeTool(h, r.step, over);
        for (int move = 2; move < r.movesToFinish; ++move) h.move(over.x + (move % 2), over.y);
        ASSERT_TRUE(inHand(h, r.step)) << "one rub short, the tool is still in the hand";
        const int shortBy = start == 0 ? 2 * (r.movesToFinish - 1) : 255 - 2 * (r.movesToFinish - 1);
        EXPECT_EQ(mask->opacity(), shortBy);
        EXPECT_TRUE(allDropsAt(h, 0)) << "no drop before the wash is over";

        h.move(over.x, over.y);
        EXPECT_FALSE(inHand(h, r.step));
        EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), r.step + 1);
        EXPECT_EQ(mask->opacity(), start == 0 ? 255 : 0);
        if (start == 255) {
            // The wash wets the whole face at once, although the shower touched no drop.
            EXPECT_TRUE(allDropsAt(h, 1));
            EXPECT_FALSE(h.find("dirt_mask")->isVisible());
        }
    }
}

// On the bare face the shower itself has to pass over every drop, and a drop still growing holds the
// step back.
TEST(SpaSteps, TheThirdShowerNeedsEveryDropTouchedAndGrown) {
    Harness h;
    openSpaAt(h, 9);
    // Down the left of the face the shower misses only the drop at the right cheek.
    eng::Vec2 finger = takeTool(h, 9, {370, 500});
    test::moveTo(h, 9, finger, {370, 780});
    test::moveTo(h, 9, finger, {370, 300});
    EXPECT_FALSE(test::wiggle(h, 9, finger, 0.5)) << "one drop is still dry";
    EXPECT_EQ(h.find("water_drops_4")->scaleX(), 0);

    test::moveTo(h, 9, finger, {600, 604});
    ASSERT_TRUE(inHand(h, 9));
    finger = {600, 300};
    h.move(finger.x, finger.y);
    const float growing = h.find("water_drops_4")->scaleX();
    EXPECT_GT(growing, 0);
    EXPECT_LT(growing, 1);
    EXPECT_TRUE(inHand(h, 9)) << "a drop still growing fails the test";
    EXPECT_TRUE(test::wiggle(h, 9, finger, 0.3));
    EXPECT_TRUE(allDropsAt(h, 1));
    EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), 10);
}

// --- the tools' own sounds ---

// The cream's sound starts when its applier first reaches the mask, the shower's and the towel's at the
// first move after the pick-up; each plays on in a loop until the finger is lifted, and starts again
// with the next pick-up.
TEST(SpaSteps, AToolsLoopStartsOnceAPickUpWhenItStartsWorking) {
    struct Case {
        int step;
        const char* loop;
        bool waitsForTheMask;
    };
    for (const Case& c : {Case{1, "Cream_playing.mp3", true}, Case{2, "shower.mp3", false},
                          Case{3, "towel_playing.mp3", false}}) {
        SCOPED_TRACE(c.loop);
        Harness h;
        openSpaAt(h, c.step);
        const std::string looping = std::string("playEffect ") + c.loop + " loop=1 pitch=1 pan=0 gain=1";
        for (int pickUp = 1; pickUp <= 2; ++pickUp) {
            test::forget(h);
            eng::Vec2 finger = takeTool(h, c.step, {650, 420});
            h.move(660, 420);
            EXPECT_EQ(test::count(h.audio().calls(), looping), c.waitsForTheMask ? 0 : 1);
            finger = test::spaCentre(h, "face_mask");
            h.move(finger.x, finger.y);
            h.move(finger.x + 2, finger.y);
            EXPECT_EQ(test::count(h.audio().calls(), looping), 1);
            h.up(finger.x, finger.y);
            EXPECT_EQ(soundCalls(h).back(), "stopAllEffects");
        }
    }
}

// --- what a lifted finger finishes ---

// A towel that dried the last drop and rested there is lifted: the step ends on the touch-up, with no
// page turn and no celebration, and the next step's block runs in the same touch-up.
struct DriedOnLifting {
    int step;
    bool nextToolOffScreen;
    bool finishSoundCut;  // the next block stops all sounds
    const char* nextBlockMoved;
    eng::Vec2 movedTo;
};

TEST(SpaSteps, ATowelLiftedAfterTheLastDropDriedEndsItsStepOnTheSamePage) {
    const DriedOnLifting kCases[] = {
        {3, true, true, "marker_4", {154.377f, -2200}},
        {6, true, false, "use_tool_7", {2000, 2000}},
        {10, true, true, "panel_tool_11", {2458, 200}},
    };
    for (const DriedOnLifting& c : kCases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        Harness h;
        openSpaAt(h, c.step);
        const eng::Vec2 panelAt = h.find("tool_panel")->position();
        eng::Vec2 finger = takeTool(h, c.step, {384, 700});
        for (int i = 1; i <= 10; ++i)
            test::moveTo(h, c.step, finger, test::spaCentre(h, nth("water_drops", i)));
        // Off the face in one sweep, then the finger rests while the last drops dry.
        finger = {384, 300};
        h.move(finger.x, finger.y);
        h.advance(0.6);
        ASSERT_TRUE(inHand(h, c.step));
        test::forget(h);
        h.up(finger.x, finger.y);

        EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), c.step + 1);
        EXPECT_EQ(played(h, "nice1.mp3"), 1);
        EXPECT_EQ(played(h, "Particle_sound.mp3"), 0);
        const std::vector<std::string> calls = soundCalls(h);
        EXPECT_EQ(calls.back() == "stopAllEffects", c.finishSoundCut);
        expectAt(h.find(c.nextBlockMoved), c.movedTo, c.nextBlockMoved);
        h.advance(2);
        EXPECT_EQ(h.find("tool_panel")->position(), panelAt) << "the panel stays on its page";
        const eng::Vec2 next = test::spaCentre(h, nth("panel_tool", c.step + 1));
        EXPECT_EQ(test::onScreen(next), !c.nextToolOffScreen);
    }
}

// With the mask already complete a lifted finger only plays the finish sound: steps 1 and 2 end on
// the next rub with the tool in hand.
TEST(SpaSteps, ALiftedFingerNeverFinishesTheFirstCreamOrTheFirstWash) {
    struct Case {
        int step;
        int opacity;
        const char* sound;
    };
    for (const Case& c : {Case{1, 255, "ohwow.mp3"}, Case{2, 0, "cool.mp3"}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        Harness h;
        openSpaAt(h, c.step);
        h.find("face_mask")->setOpacity(static_cast<std::uint8_t>(c.opacity));
        test::forget(h);
        h.tap(600, 500);
        EXPECT_EQ(played(h, c.sound), 1);
        EXPECT_TRUE(h.logged("TOOL USING =500"));
        EXPECT_TRUE(h.logged("tool_needto_use =" + std::to_string(c.step)));
        EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), c.step);
        if (c.step == 1) {
            takeTool(h, 1, test::spaCentre(h, "face_mask"));
            EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), 2);
        }
    }
}

// --- cucumber slices ---

TEST(SpaSteps, ASliceDroppedAwayFromTheEyeStaysInTheHandForTheNextDrag) {
    for (int step : {7, 8}) {
        SCOPED_TRACE("step " + std::to_string(step));
        Harness h;
        openSpaAt(h, step);
        const eng::Vec2 plate = test::spaCentre(h, nth("panel_tool", step));
        takeTool(h, step, {600, 300});
        h.up(600, 300);
        EXPECT_TRUE(h.logged("TOOL USING =" + std::to_string(step)));
        EXPECT_EQ(test::spaCentre(h, nth("panel_tool", step)), plate) << "back on the plate";

        // Away from the plate, the next drag still moves the slice in hand.
        h.down(650, 450);
        h.move(640, 460);
        expectAt(h.find(nth("use_tool", step)), {640, 460});
        const eng::Vec2 eye = test::spaCentre(h, step == 7 ? "eye_cucumber_left" : "eye_cucumber_right");
        h.move(eye.x, eye.y);
        EXPECT_TRUE(h.find(step == 7 ? "eye_cucumber_left" : "eye_cucumber_right")->isVisible());
        EXPECT_EQ(test::spaScreen(h)->toolUsing(), 500);
    }
}

// --- the steamer and the tweezers ---

TEST(SpaSteps, TheSteamerBringsTheDropsBackWhereverItIsMoved) {
    Harness h;
    openSpaAt(h, 14);
    eng::Vec2 finger = takeTool(h, 14, {200, 300});
    int moves = 1;
    while (inHand(h, 14) && moves < 400) {
        finger.x = 200 + static_cast<float>(moves % 5);
        h.move(finger.x, finger.y);
        ++moves;
    }
    // The last drop waits 3.4 s and grows for 0.2 s; the move after that finishes the step.
    EXPECT_GE(moves, 216);
    EXPECT_LE(moves, 218);
    EXPECT_TRUE(allDropsAt(h, 1));
    EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), 15);
    EXPECT_EQ(played(h, "steam_playing.mp3"), 1);
}

TEST(SpaSteps, AHairAlreadyPluckedIsPluckedAgainWithAnotherPuff) {
    Harness h;
    openSpaAt(h, 13);
    const eng::Vec2 hair = test::spaCentre(h, "brow_hairs_left_2");
    takeTool(h, 13, hair + eng::Vec2{90, -10});
    EXPECT_EQ(h.find("brow_hairs_left_2")->scaleX(), 0);
    const std::size_t puffs = h.findAll("eyebrow_effect").size();
    test::forget(h);
    h.move(hair.x + 91, hair.y - 10);
    EXPECT_EQ(h.findAll("eyebrow_effect").size(), puffs + 1);
    EXPECT_EQ(test::count(soundCalls(h), "stopAllEffects"), 1);
}

// The end of the treatment toggles the settings panel: a child who had opened it sees it fold away.
TEST(SpaSteps, TheLastTowelShutsASettingsPanelTheChildHadOpened) {
    Harness h;
    openSpaAt(h, 15);
    test::tapOn(h, "settings_button");
    h.advance(1.5);
    ASSERT_NEAR(h.find("menu_menu")->position().x, 180, 0.01f);
    ASSERT_TRUE(test::playSpaStep(h, 15));
    EXPECT_NEAR(h.find("menu_menu")->position().x, 60, 0.01f);
    EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), 16);
}

// --- page buttons and pauses ---

TEST(SpaSteps, TheBackArrowAtTheFirstPageTurnsThePanelAwayAndShowsTheNextArrowWhoseTapsAddUp) {
    Harness h;
    openSpaAt(h, 1);
    const eng::Node* panel = h.find("tool_panel");
    const eng::Rect back = h.find("back_button")->boundingBox();
    ASSERT_GT(back.maxX(), 0) << "the back arrow reaches in from the left edge";
    h.tap(back.maxX() / 2, back.midY());
    EXPECT_EQ(test::spaScreen(h)->panelPage(), -1);
    expectAt(h.find("next_button"), {735.422f, 380.335f});
    expectAt(h.find("back_button"), {-50, 360.335f});
    h.advance(1.1);
    EXPECT_FLOAT_EQ(panel->position().x, 768);
    EXPECT_FALSE(test::onScreen(test::spaCentre(h, "panel_tool_1")));

    // Two taps on next, the second while the first turn still runs: the turns add up.
    test::tapOn(h, "next_button");
    expectAt(h.find("back_button"), {30, 380.335f});
    h.advance(0.85);
    test::tapOn(h, "next_button");
    h.advance(2);
    EXPECT_FLOAT_EQ(panel->position().x, -768);
    EXPECT_EQ(test::spaScreen(h)->panelPage(), 1);
}

// The towel asks for a pause of 0.8 s and then of 1 s as it finishes: the later one decides.
TEST(SpaSteps, AFingerLiftedWhileTouchRestsRunsNothingAndTouchComesBackAfterTheLaterPause) {
    Harness h;
    openSpaAt(h, 3);
    eng::Vec2 finger = takeTool(h, 3, {384, 700});
    for (int i = 1; i <= 10; ++i) test::moveTo(h, 3, finger, test::spaCentre(h, nth("water_drops", i)));
    test::moveTo(h, 3, finger, {384, 300});
    ASSERT_TRUE(test::wiggle(h, 3, finger, 1.0));
    test::forget(h);
    h.up(finger.x, finger.y);
    EXPECT_FALSE(h.logged("TOOL USING =500"));

    h.advance(0.85);
    h.tap(600, 500);
    EXPECT_FALSE(h.logged("TOOL USING =500"));
    h.advance(0.2);
    h.tap(600, 500);
    EXPECT_TRUE(h.logged("TOOL USING =500"));
}

TEST(SpaSteps, TheBackKeyMidStepLeavesForTheHubAndTheNextVisitStartsAfresh) {
    Harness h;
    openSpaAt(h, 2);
    takeTool(h, 2, {450, 650});
    h.pressBack();
    h.frames(1);
    ASSERT_EQ(test::runningScreen(h), "level_screen");
    EXPECT_EQ(game_state.g_spa_setting_panel, nullptr);

    h.advance(0.5);
    test::tapOn(h, "spa_button");
    h.advance(2.1);
    ASSERT_EQ(test::runningScreen(h), "spa_screen_playarea");
    EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), 1);
    EXPECT_EQ(h.find("face_mask")->opacity(), 0);
    EXPECT_TRUE(h.find("dirt_mask")->isVisible());
    EXPECT_TRUE(test::onScreen(test::spaCentre(h, "panel_tool_1")));
    EXPECT_TRUE(test::playSpaStep(h, 1));
}

}  // namespace
