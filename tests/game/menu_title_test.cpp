// The main menu's title: the language stored by the popup wins, otherwise the device's language.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/sprite.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "tests/game/menu_player.h"

namespace {

// The language is stored before the scene is created, so the menu is built with the choice already
// there. With store false the key stays unwritten and storedLanguage is ignored. A missing title
// gives "(none)", which equals no title file, so the comparison fails instead of dereferencing
// null.
std::string titleShown(const std::string& deviceLanguage, int storedLanguage, bool store) {
    resetGameState();
    test::Harness::Options options;
    options.deviceLanguage = deviceLanguage;
    test::Harness h(options);
    if (store) h.store().setInteger("set_language", storedLanguage);
    h.run(HelloWorld::createScene());
    h.frames(1);
    const auto* title = test::findAs<eng::Sprite>(h, "title");
    return title ? title->file() : "(none)";
}

std::string titleFile(int number) {
    return "Language_title_" + std::to_string(number) + ".png";
}

TEST(MenuTitle, StoredLanguageWinsOverTheDevice) {
    for (int stored = 1; stored <= 11; ++stored) {
        // The device's "ko" alone would pick title 9, so every stored value but 9 shows the store
        // winning.
        EXPECT_EQ(titleShown("ko", stored, true), titleFile(stored)) << "set_language " << stored;
    }
}

TEST(MenuTitle, WithoutAStoredChoiceTheDeviceLanguagePicks) {
    struct Case {
        const char* device;
        int title;
    };
    // The last three, "it", "pt" and the empty language, share title 3 with English.
    const Case cases[] = {{"ar", 1}, {"zh", 2},  {"en", 3},  {"fr", 4}, {"de", 5}, {"ja", 8},
                          {"ko", 9}, {"ru", 10}, {"es", 11}, {"it", 3}, {"pt", 3}, {"", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(titleShown(c.device, 0, false), titleFile(c.title)) << "device " << c.device;
    }
}

TEST(MenuTitle, StoredValuesOutsideTheElevenFallBackToTheDevice) {
    for (int stored : {0, 12, -1}) {
        // Two devices show that the fallback really asks the device: "de" gives title 5, while
        // "he" ends at 3.
        EXPECT_EQ(titleShown("de", stored, true), titleFile(5)) << "set_language " << stored;
        EXPECT_EQ(titleShown("he", stored, true), titleFile(3)) << "set_language " << stored;
    }
}

TEST(MenuTitle, AStoredChoiceIsLoggedWithTheLastPressedLanguage) {
    resetGameState();
    // The global and the stored value differ on purpose: "ID6" can only come from the global, as
    // the store holds 7.
    game_state.LanguageID = 6;
    test::Harness h;
    h.store().setInteger("set_language", 7);
    h.run(HelloWorld::createScene());
    h.frames(1);
    EXPECT_TRUE(h.logged("lockopen"));
    EXPECT_TRUE(h.logged("ID6"));
}

}  // namespace
