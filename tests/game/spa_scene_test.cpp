// The spa as it opens: where every tool, target and panel stands, and what the next tool does to be
// noticed. Positions are those later code reads back (parks, homes), so they are checked exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "tests/game/menu_player.h"
#include "tests/game/spa_player.h"

namespace {

struct Placed {
    const char* name;
    eng::Vec2 at;
    int z;
    float scale;
    bool visible;
};

// A sample of each kind of node: the face, its targets, the page arrows, each tool family's tool in
// hand, marker and spray at their creation points, and the panel with tools of every page.
const Placed kPlaced[] = {
    {"background", {384, 512}, 0, 1, true},
    {"character_overlay", {397.977f, 493.031f}, 0, 1, false},
    {"panel_backdrop", {384, 60}, 0, 1, true},
    {"dirt_mask", {382.003f, 621.82f}, 0, 1, true},
    {"brow_hairs_left_3", {293.149f, 720.657f}, 0, 1, true},
    {"pimple_dots_6", {465.865f, 486.043f}, 0, 1, true},
    {"pimples_3", {280.17f, 548.939f}, 0, 1, true},
    {"next_button", {735000.422f, 380.335f}, 0, 1, true},
    {"back_button", {-50, 360.335f}, 0, 1, true},
    {"marker_1", {154.377f, -2000}, 500, 0.7f, false},
    {"marker_11", {665.537f, -2000}, 0, 0.8f, false},
    {"marker_12", {665.537f, -2000}, 0, 0.9f, false},
    {"use_tool_1", {154.377f, -2000}, 500, 1, true},
    {"water_drops_10", {377.011f, 726.647f}, 0, 0, true},
    {"marker_2", {414.949f, -2000}, 0, 0.6f, false},
    {"spray_2", {414.949f, -2000}, 500, 1, true},
    {"use_tool_2", {514.949f, -5000}, 500, 1, true},
    {"use_tool_12", {665.537f, -2000}, 500, 0.9f, true},
    {"steam", {665.537f, -2200}, 500, 1, true},
    {"eye_cucumber_left", {290.154f, 647.777f}, 0, 1, false},
    {"use_tool_7", {665.537f, -2000}, 101, 1, true},
    {"marker_5", {4140.949f, -2000}, 0, 0.6f, false},
    {"use_tool_6", {6650.537f, -2000}, 500, 1, true},
    {"use_tool_15", {665.537f, -2000}, 500, 1, true},
    {"video_button", {718.431f, 968.251f}, 0, 0.7f, true},
    {"tool_panel", {0, 10}, 100, 1, true},
    {"panel_tool_1", {140.377f, 230.417f}, 0, 1, true},
    {"panel_tool_4", {922, 230.549f}, 0, 0.9f, true},
    {"panel_tool_5", {1138, 250.549f}, 0, 1, true},
    {"plate", {1686, 200.417f}, 0, 1, true},
    {"panel_tool_8", {1721, 230.417f}, 0, 0.8f, true},
    {"panel_tool_12", {2718, 180.549f}, 0, 0.9f, true},
    {"panel_tool_15", {3722, 195.52f}, 0, 1, true},
    {"settings_panel", {0, 0}, 5, 1, true},
};

class SpaScene : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameState();
        h.run(spa_screen_playarea::createScene());
        h.frames(1);
    }
    test::Harness h;
};

TEST_F(SpaScene, EveryNodeStandsWhereTheTreatmentExpectsIt) {
    for (const Placed& p : kPlaced) {
        const eng::Node* node = h.find(p.name);
        ASSERT_NE(node, nullptr) << p.name;
        EXPECT_NEAR(node->position().x, p.at.x, 1e-3f) << p.name;
        EXPECT_NEAR(node->position().y, p.at.y, 1e-3f) << p.name;
        EXPECT_EQ(node->localZOrder(), p.z) << p.name;
        EXPECT_FLOAT_EQ(node->scaleX(), p.scale) << p.name;
        EXPECT_EQ(node->isVisible(), p.visible) << p.name;
    }
    EXPECT_FLOAT_EQ(h.find("panel_backdrop")->scaleY(), 1.3f);
    EXPECT_FLOAT_EQ(h.find("brow_hairs_left_3")->rotation(), 180);
    EXPECT_EQ(h.find("face_mask")->opacity(), 0);
    EXPECT_EQ(h.find("face_mask_2")->opacity(), 0);
    // Each mark lies under its pimple: added first, drawn below.
    const auto& drawn = test::spaScreen(h)->children();
    const auto at = [&](const char* name) { return std::find(drawn.begin(), drawn.end(), h.find(name)); };
    EXPECT_LT(at("pimple_dots_1"), at("pimples_1"));
    EXPECT_LT(at("face_mask"), at("face_mask_2"));
    EXPECT_EQ(h.findAll("panel_tool_2").size(), 1u);
    EXPECT_EQ(test::spaScreen(h)->toolNeedToUse(), 1);
    EXPECT_EQ(test::spaScreen(h)->toolUsing(), 0);
}

// A page of the tool panel is one canvas wide; each tool lies whole on the screen when its page shows.
TEST_F(SpaScene, EveryPanelToolLiesWholeOnTheScreenWhenItsPageShows) {
    const eng::Node* panel = h.find("tool_panel");
    for (int s = 1; s <= spa::kSteps; ++s) {
        const eng::Rect box = h.find("panel_tool_" + std::to_string(s))->boundingBox();
        const float pageStart = 768.0f * static_cast<float>(spa::step(s).page - 1);
        EXPECT_GE(box.minX() - pageStart, 0) << "step " << s;
        EXPECT_LE(box.maxX() - pageStart, 768) << "step " << s;
        EXPECT_GE(panel->position().y + box.minY(), 0) << "step " << s;
    }
}

// The next tool breathes between 0.9 and 1 until the child takes it; it keeps the size it had.
TEST_F(SpaScene, TheNextToolBreathesUntilItIsPickedUp) {
    ASSERT_TRUE(test::playSpaStep(h, 1));
    const eng::Node* shower = h.find("panel_tool_2");
    float smallest = 1, largest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        h.frames(1);
        smallest = std::min(smallest, shower->scaleX());
        largest = std::max(largest, shower->scaleX());
    }
    EXPECT_NEAR(smallest, 0.9f, 0.01f);
    EXPECT_NEAR(largest, 1.0f, 0.01f);
    EXPECT_EQ(shower->scaleX(), h.find("panel_tool_2")->scaleY());

    ASSERT_TRUE(test::touchTool(h, 2));
    const float kept = shower->scaleX();
    h.advance(0.5);
    EXPECT_EQ(shower->scaleX(), kept);
    EXPECT_EQ(h.find("panel_tool_3")->scaleX(), 1) << "only the next tool breathes";
}

}  // namespace
