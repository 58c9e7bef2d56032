// A closed language or rate-us popup stays a child of its screen, out of sight and still: opening and
// closing it many times leaves the screen running as many actions as before the first opening.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "game/screens/level_screen.h"
#include "tests/game/menu_player.h"

namespace {

std::size_t actionsIn(const eng::Node& node) {
    std::size_t n = node.numberOfRunningActions();
    for (const eng::Node* child : node.children()) n += actionsIn(*child);
    return n;
}

// The popup opened last, and a button of it.
eng::Node* newest(test::Harness& h, const std::string& popup) {
    const auto all = h.findAll(popup);
    return all.empty() ? nullptr : all.back();
}

struct PopupCase {
    const char* name;
    std::function<std::unique_ptr<eng::Scene>()> screen;
    const char* popup;
    const char* opener;      // the screen's button that adds the popup
    double buttonsAfter;     // seconds until its closing button shows
    const char* closer;      // the popup's button that hides it
    std::size_t ownActions;  // actions of a popup just opened and its buttons shown
};

TEST(ClosedPopup, RunsNoActionsSoTheScreenRunsNoMoreAfterManyOpenings) {
    const PopupCase cases[] = {
        // Eleven breathing language buttons and the breathing close button.
        {"language popup", [] { return HelloWorld::createScene(); }, "language_popup", "language_button", 2.1,
         "close_button", 12},
        // The breathing rate button.
        {"rate-us popup", [] { return level_screen::createScene(); }, "rate_us_popup", "lock_button", 0,
         "cancel_button", 1},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        test::Harness h;
        h.run(c.screen());
        h.advance(2.5);
        const std::size_t before = actionsIn(*h.scene());
        for (int opening = 1; opening <= 5; ++opening) {
            test::tapOn(h, c.opener);
            h.advance(c.buttonsAfter);
            eng::Node* popup = newest(h, c.popup);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(actionsIn(*popup), c.ownActions);
            test::tapOn(h, *popup->findByName(c.closer));
            h.frames(1);
            EXPECT_EQ(h.findAll(c.popup).size(), std::size_t(opening)) << "closed popups stay";
            EXPECT_EQ(actionsIn(*popup), 0u);
            EXPECT_EQ(actionsIn(*h.scene()), before) << "after " << opening << " openings";
        }
    }
}

}  // namespace
