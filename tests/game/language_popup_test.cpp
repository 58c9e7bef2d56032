// The language popup over the main menu: delayed buttons, the blocker, choosing and closing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/sprite.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "tests/game/menu_player.h"

namespace {

class LanguagePopup : public ::testing::Test {
  protected:
    LanguagePopup() {
        resetGameState();
        h.run(HelloWorld::createScene());
        h.frames(1);
        test::tapOn(h, "language_button");
        popup = h.find("language_popup");
    }
    eng::Node* inPopup(const std::string& name) const { return popup ? popup->findByName(name) : nullptr; }
    std::string title() {
        const auto* sprite = test::findAs<eng::Sprite>(h, "title");
        return sprite ? sprite->file() : "(none)";
    }

    test::Harness h;
    eng::Node* popup = nullptr;
};

TEST_F(LanguagePopup, ChoosingALanguageStoresItAndRebuildsTheMenuWithItsTitle) {
    // 3 is the device's own title; 6 and 7 can only be reached through the popup.
    for (int language : {6, 7, 3}) {
        h.advance(1.1);
        ASSERT_NE(popup, nullptr);
        eng::Node* button = inPopup("language_button_" + std::to_string(language));
        ASSERT_NE(button, nullptr);
        test::tapOn(h, *button);
        h.frames(1);

        EXPECT_EQ(h.store().getInteger("set_language"), language);
        EXPECT_EQ(game_state.LanguageID, language - 1);
        EXPECT_TRUE(h.logged("lang_id" + std::to_string(language - 1)));
        EXPECT_EQ(title(), "Language_title_" + std::to_string(language) + ".png");
        EXPECT_EQ(h.find("language_popup"), nullptr) << "the new menu starts without the popup";

        test::tapOn(h, "language_button");
        popup = h.find("language_popup");
    }
}

TEST_F(LanguagePopup, HiddenButtonsCannotBePressedAndTheBlockerSwallowsTouches) {
    ASSERT_NE(popup, nullptr);
    test::forget(h);
    // During the first second the language buttons are hidden; the main menu's own buttons lie under
    // the blocker.
    test::tapOn(h, *inPopup("language_button_6"));
    test::tapOn(h, *inPopup("language_button_11"));
    test::tapOn(h, "play_button");
    test::tapOn(h, "video_button");
    test::tapOn(h, "language_button");
    // The close button has reached its place but stays hidden until the second second is over.
    h.advance(1.5);
    test::tapOn(h, *inPopup("close_button"));
    h.frames(1);

    EXPECT_EQ(h.store().getInteger("set_language"), 0);
    EXPECT_TRUE(h.effectsPlayed().empty());
    EXPECT_TRUE(h.hostCalls().empty());
    EXPECT_EQ(test::runningScreen(h), "HelloWorld");
    EXPECT_EQ(test::runningTransition(h), nullptr);
    EXPECT_EQ(h.findAll("language_popup").size(), 1u);
    EXPECT_EQ(popup->position(), eng::Vec2(0, 0));
}

TEST_F(LanguagePopup, ClosingHidesItAndTheMenuRespondsAtOnce) {
    ASSERT_NE(popup, nullptr);
    h.advance(2.1);
    ASSERT_TRUE(inPopup("close_menu")->isVisible());
    test::tapOn(h, *inPopup("close_button"));
    EXPECT_EQ(test::count(h.effectsPlayed(), "click.mp3"), 2);
    EXPECT_GT(popup->position().x, 768.0f);
    EXPECT_GT(popup->position().y, 1024.0f);

    // The closed popup stays in the menu; the language button adds a fresh one.
    test::tapOn(h, "language_button");
    EXPECT_EQ(h.findAll("language_popup").size(), 2u);
    EXPECT_EQ(h.store().getInteger("set_language"), 0);
}

}  // namespace
