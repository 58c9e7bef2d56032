// Where every node of the menus, popups, panels and the hub stands, in canvas units, as one table.
// A named node missing from its screen's rows fails as surely as one that moved.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/menu.h"
#include "engine/core/scene.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "game/screens/level_screen.h"
#include "tests/game/menu_player.h"

namespace {

struct Place {
    std::string name;
    eng::Vec2 at;  // canvas point of the node's position
    int z = 0;
};

struct Layout {
    const char* what;
    // Brings the screen to the moment the rows describe and gives its layer.
    std::function<eng::Node*(test::Harness&)> open;
    std::vector<Place> places;
};

// Layers that have rows of their own: their parent's rows place the layer, not its nodes.
const std::set<std::string> kOwnLayouts = {"settings_panel", "language_popup", "rate_us_popup"};

eng::Node* screenLayer(test::Harness& h) {
    return h.scene()->children().front();
}

eng::Node* mainMenu(test::Harness& h) {
    resetGameState();
    h.run(HelloWorld::createScene());
    h.advance(2.0);
    return screenLayer(h);
}

// The popup exists from the touch-down on the language button; its moves start with the next frame.
eng::Node* languagePopupArriving(test::Harness& h) {
    mainMenu(h);
    const eng::Vec2 at = test::centreOf(*h.find("language_button"));
    h.down(at.x, at.y);
    return h.find("language_popup");
}

eng::Node* hubWithRateUs(test::Harness& h) {
    resetGameState();
    h.run(level_screen::createScene());
    h.frames(1);
    test::tapOn(h, "dressup_button");
    return screenLayer(h);
}

eng::Node* activityPanel(test::Harness& h) {
    resetGameState();
    h.run(spa_screen_playarea::createScene());
    h.frames(1);
    return h.find("settings_panel");
}

// The settings panel of a screen after a tap on its settings button and the panel's two seconds.
std::function<eng::Node*(test::Harness&)> panelAfterATap(eng::Node* (*open)(test::Harness&)) {
    return [open](test::Harness& h) {
        open(h);
        test::tapOn(h, "settings_button");
        h.advance(2.0);
        return h.find("settings_panel");
    };
}

// The main menu's nodes; the buttons of its panel and popup have rows of their own.
const std::vector<Place> kMainMenu = {{"background", {384, 512}},      {"title", {382.811f, 912.3195f}},
                                      {"character", {384, 210.4329f}}, {"play_button", {384, 200.5264f}},
                                      {"video_button", {75, 330}},     {"language_button", {80, 170}},
                                      {"settings_panel", {0, 0}, 5}};

std::vector<Place> panel(eng::Vec2 stack, const char* second, eng::Vec2 step) {
    const std::string roles[] = {"settings", second, "sound", "share", "more"};
    std::vector<Place> places;
    for (int i = 0; i < 5; ++i) places.push_back({roles[i] + "_menu", stack + step * (120.0f * i), 100});
    return places;
}

std::vector<Place> languageGrid() {
    const eng::Vec2 grid[] = {{180, 740}, {380, 740}, {580, 740}, {180, 570}, {380, 570}, {580, 570},
                              {180, 400}, {380, 400}, {580, 400}, {180, 240}, {380, 240}};
    std::vector<Place> places;
    for (int n = 1; n <= 11; ++n) places.push_back({"language_menu_" + std::to_string(n), grid[n - 1]});
    return places;
}

std::vector<Place> operator+(std::vector<Place> a, const std::vector<Place>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Layout> layouts() {
    return {
        {"main menu", mainMenu, kMainMenu},
        {"main-menu panel, open",
         [](test::Harness& h) {
             mainMenu(h);
             return h.find("settings_panel");
         },
         panel({700, 200}, "rate", {0, 1})},
        {"main-menu panel, closed", panelAfterATap(mainMenu), panel({700, 200}, "rate", {0, 0})},
        {"activity panel, closed", activityPanel, panel({60, 960}, "menu", {0, 0})},
        {"activity panel, open", panelAfterATap(activityPanel), panel({60, 960}, "menu", {1, 0})},
        {"main menu with the language popup",
         [](test::Harness& h) {
             languagePopupArriving(h);
             return screenLayer(h);
         },
         kMainMenu + std::vector<Place>{{"language_popup", {0, 0}, 5000}}},
        {"language popup, arriving", languagePopupArriving,
         std::vector<Place>{
             {"background_menu", {384, 512}}, {"board", {384 - 500, 512}}, {"close_menu", {-670, 860}, 100}} +
             languageGrid()},
        {"language popup, settled",
         [](test::Harness& h) {
             eng::Node* popup = languagePopupArriving(h);
             h.advance(2.5);
             return popup;
         },
         std::vector<Place>{
             {"background_menu", {384, 512}}, {"board", {384, 512}}, {"close_menu", {670, 860}, 100}} +
             languageGrid()},
        {"hub",
         hubWithRateUs,
         {{"background", {384, 512}},
          {"spa_menu", {256.2095f, 951.2785f}, 100},
          {"makeup_menu", {603.6389f, 695.6983f}, 100},
          {"dressup_menu", {256.2095f, 460.0541f}, 100},
          {"lock_menu", {256.2095f, 400.0541f}, 100},
          {"video_button", {720.4306f, 968.2506f}},
          {"home_button", {60, 960}},
          {"rate_us_popup", {0, 0}, 100}}},
        {"rate-us popup",
         [](test::Harness& h) {
             hubWithRateUs(h);
             return h.find("rate_us_popup");
         },
         {{"background_menu", {384, 512}},
          {"board", {384, 512}},
          {"title", {384.998f, 598.8574f}},
          {"rate_menu", {293.1439f, 391.1984f}},
          {"cancel_menu", {481.8356f, 391.1984f}}}},
    };
}

eng::Vec2 onCanvas(const eng::Node& node) {
    return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

// Checks the named nodes under root against the rows; a button stands on its menu's point.
void check(const eng::Node& root, const std::vector<Place>& places, std::set<std::string>& seen) {
    for (const eng::Node* child : root.children()) {
        const std::string& name = child->name();
        const bool inMenu = dynamic_cast<const eng::Menu*>(&root) != nullptr;
        if (inMenu && !name.empty()) {
            EXPECT_NEAR(onCanvas(*child).x, onCanvas(root).x, 1e-3) << name << " on its menu";
            EXPECT_NEAR(onCanvas(*child).y, onCanvas(root).y, 1e-3) << name << " on its menu";
        } else if (!name.empty()) {
            const Place* row = nullptr;
            for (const Place& p : places)
                if (name == p.name) row = &p;
            if (!row) {
                ADD_FAILURE() << name << " has no row";
            } else {
                EXPECT_TRUE(seen.insert(name).second) << name << " twice";
                EXPECT_NEAR(onCanvas(*child).x, row->at.x, 1e-3) << name;
                EXPECT_NEAR(onCanvas(*child).y, row->at.y, 1e-3) << name;
                EXPECT_EQ(child->localZOrder(), row->z) << name;
            }
        }
        if (!kOwnLayouts.contains(name)) check(*child, places, seen);
    }
}

TEST(Layout, EveryNodeOfTheMenusPopupsPanelsAndHubStandsOnItsPoint) {
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.what);
        test::Harness h;
        const eng::Node* layer = layout.open(h);
        ASSERT_NE(layer, nullptr);
        std::set<std::string> seen;
        check(*layer, layout.places, seen);
        for (const Place& p : layout.places) EXPECT_TRUE(seen.contains(p.name)) << p.name << " missing";
    }
}

}  // namespace
