// The whole face treatment played as a child plays it: each breathing tool taken from the panel and
// rubbed over the face until it goes back, with only taps, drags and waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/sprite.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "tests/game/menu_player.h"
#include "tests/game/spa_player.h"

namespace {

// What the face shows once a step is over and its pause has passed.
struct Face {
    int mask;     // face_mask opacity
    int mask2;    // face_mask_2 opacity
    bool dirt;    // dirt_mask shown
    float drops;  // every water drop's scale
    bool leftSlice, rightSlice;
    float pimples, marks, hairs;  // scale of each
};

constexpr Face kFaceAfter[] = {
    {0, 0, true, 0, false, false, 1, 1, 1},     // before the first step
    {255, 0, true, 0, false, false, 1, 1, 1},   // 1: the first cream over the dirt
    {0, 0, false, 1, false, false, 1, 1, 1},    // 2: cream and dirt washed off, the face wet
    {0, 0, false, 0, false, false, 1, 1, 1},    // 3: dried
    {0, 255, false, 0, false, false, 1, 1, 1},  // 4: the second cream
    {0, 0, false, 1, false, false, 1, 1, 1},    // 5: washed off, wet
    {0, 0, false, 0, false, false, 1, 1, 1},    // 6: dried
    {0, 0, false, 0, true, false, 1, 1, 1},     // 7: a slice on the left eye
    {0, 0, false, 0, false, false, 1, 1, 1},    // 8: both slices rested and gone
    {0, 0, false, 1, false, false, 1, 1, 1},    // 9: showered
    {0, 0, false, 0, false, false, 1, 1, 1},    // 10: dried
    {0, 0, false, 0, false, false, 0, 1, 1},    // 11: pimples gone, their marks left
    {0, 0, false, 0, false, false, 0, 0, 1},    // 12: marks gone
    {0, 0, false, 0, false, false, 0, 0, 0},    // 13: stray hairs plucked
    {0, 0, false, 1, false, false, 0, 0, 0},    // 14: steamed
    {0, 0, false, 0, false, false, 0, 0, 0},    // 15: dried for the last time
};

void expectScales(test::Harness& h, const std::vector<std::string>& names, float scale,
                  const std::string& what) {
    for (const std::string& name : names) {
        const eng::Node* node = h.find(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->scaleX(), scale) << what << ": " << name;
        EXPECT_EQ(node->scaleY(), scale) << what << ": " << name;
    }
}

std::vector<std::string> names(const std::string& field, int count) {
    std::vector<std::string> all;
    for (int i = 1; i <= count; ++i) all.push_back(field + "_" + std::to_string(i));
    return all;
}

void expectFace(test::Harness& h, int afterStep) {
    const Face& face = kFaceAfter[afterStep];
    const std::string what = "after step " + std::to_string(afterStep);
    EXPECT_EQ(h.find("face_mask")->opacity(), face.mask) << what;
    EXPECT_EQ(h.find("face_mask_2")->opacity(), face.mask2) << what;
    EXPECT_EQ(h.find("dirt_mask")->isVisible(), face.dirt) << what;
    EXPECT_EQ(h.find("eye_cucumber_left")->isVisible(), face.leftSlice) << what;
    EXPECT_EQ(h.find("eye_cucumber_right")->isVisible(), face.rightSlice) << what;
    expectScales(h, names("water_drops", 10), face.drops, what);
    expectScales(h, names("pimples", 6), face.pimples, what);
    expectScales(h, names("pimple_dots", 6), face.marks, what);
    expectScales(h,
                 {"brow_hairs_left_1", "brow_hairs_left_2", "brow_hairs_left_3", "brow_hairs_right_1",
                  "brow_hairs_right_2", "brow_hairs_right_3"},
                 face.hairs, what);
}

// The rewards a child hears, in order: the finish sounds and the celebration chimes.
std::vector<std::string> rewards(const test::Harness& h) {
    const std::vector<std::string> kinds = {"ohwow.mp3", "cool.mp3", "nice1.mp3", "Particle_sound.mp3"};
    std::vector<std::string> heard;
    for (const eng::TraceEvent& e : h.trace()) {
        if (e.kind != "sound" || e.text.rfind("playEffect ", 0) != 0) continue;
        const std::string file = e.text.substr(11, e.text.find(" loop=") - 11);
        for (const std::string& kind : kinds)
            if (file == kind) heard.push_back(file);
    }
    return heard;
}

TEST(SpaTreatment, AChildPlaysAllFifteenStepsAndTheSettingsPanelFoldsOut) {
    test::Harness h;
    resetGameState();
    h.run(spa_screen_playarea::createScene());
    h.frames(1);
    expectFace(h, 0);

    for (int step = 1; step <= 15; ++step) {
        ASSERT_TRUE(test::playSpaStep(h, step)) << "step " << step << " never finished";
        expectFace(h, step);
    }

    // Lifting the finger after the last reward was not heard (touch rested); the next tap is.
    h.tap(384, 300);
    EXPECT_TRUE(h.logged("tool_needto_use =16"));
    EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), 16);
    const std::vector<std::string> P = {"Particle_sound.mp3"};
    const std::vector<std::string> expected = {
        "ohwow.mp3", P[0],        "cool.mp3",  P[0], "nice1.mp3", P[0],  // 1 to 3
        "ohwow.mp3", P[0],        "cool.mp3",  P[0], "nice1.mp3", P[0],  // 4 to 6
        "cool.mp3",  P[0],                                               // 8, by its timer
        "cool.mp3",  P[0],        "nice1.mp3", P[0],                     // 9, 10
        "ohwow.mp3", P[0],        "ohwow.mp3", P[0],                     // 11, 12
        "ohwow.mp3", "ohwow.mp3",                                        // 13, 14
        "nice1.mp3", P[0],                                               // 15
    };
    EXPECT_EQ(rewards(h), expected);
    // Every celebration left its stars in the scene: twelve of the fifteen steps have one.
    EXPECT_EQ(h.findAll("finish_effect").size(), 12u);

    // The panel has folded out: its menu button stands one place to the right of the settings button.
    EXPECT_NEAR(h.find("menu_menu")->position().x, 180, 0.01f);
}

}  // namespace
