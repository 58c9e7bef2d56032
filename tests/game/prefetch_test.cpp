// A screen names the images of the screens it leads to, so a window decodes them while it plays: the
// hub's doors those of their activity as soon as they are pressed, in the second before it opens; the
// loading screen the main menu's; the main menu the hub's and its language popup's; an activity's menu
// button the hub's. Every image the
// next screen shows on entering is named, and none it does not show.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/gfx/texture_cache.h"
#include "engine/platform/headless/headless_textures.h"
#include "game/activities/spa/spa_screen_playarea.h"
#include "game/app/game_state.h"
#include "game/screens/hello_world.h"
#include "game/screens/level_screen.h"
#include "game/screens/loading_screen.h"
#include "tests/game/menu_player.h"

namespace {

// The headless images, with a note of each file asked for ahead and for a sprite, and of those asked
// for a sprite after they had been let go (or never named), as a window's images are.
class NotedImages : public eng::HeadlessTextures {
  public:
    std::shared_ptr<eng::Texture> loadFile(const std::string& path, eng::ImageProblem& problem) override {
        loaded.insert(path);
        if (named_.erase(path) == 0) missed.insert(path);
        return HeadlessTextures::loadFile(path, problem);
    }
    void prefetchFile(const std::string& path, std::uint64_t mark) override {
        prefetched.insert(path);
        named_[path] = mark;
    }
    void dropPrefetched(std::uint64_t before) override {
        std::erase_if(named_, [before](const auto& entry) { return entry.second < before; });
    }
    std::set<std::string> loaded, prefetched, missed;

  private:
    std::map<std::string, std::uint64_t> named_;
};

std::string listed(const std::set<std::string>& files) {
    std::string out;
    for (const std::string& f : files) out += "\n  " + f;
    return out;
}

// A harness whose images are noted.
struct NotedRun {
    NotedRun() {
        resetGameState();
        eng::Services services = h.stage().services();
        services.textures = &cache;
        h.stage().setServices(services);
    }
    NotedImages images;
    eng::TextureCache cache{images};
    test::Harness h;
};

std::set<std::string> without(const std::set<std::string>& all, const std::set<std::string>& these) {
    std::set<std::string> out;
    for (const std::string& f : all)
        if (these.count(f) == 0) out.insert(f);
    return out;
}

TEST(Prefetch, TheLoadingScreenNamesTheMainMenusImages) {
    NotedRun run;
    run.h.run(Loading_Screen::createScene());
    run.h.frames(1);
    const std::set<std::string> named = run.images.prefetched;
    // The menu opens at the tenth second; the loading screen's own animations load their frames before.
    run.h.advance(9.9);
    run.images.loaded.clear();
    run.h.advance(0.2);
    ASSERT_EQ(test::runningScreen(run.h), "HelloWorld");
    EXPECT_EQ(without(run.images.loaded, named), std::set<std::string>{});
    EXPECT_EQ(without(named, run.images.loaded), std::set<std::string>{});
}

TEST(Prefetch, TheMainMenuNamesTheImagesOfTheHubAndOfItsLanguagePopup) {
    std::set<std::string> shown, named;
    for (const char* button : {"play_button", "language_button"}) {
        SCOPED_TRACE(button);
        NotedRun run;
        run.h.run(HelloWorld::createScene());
        run.h.frames(1);
        named = run.images.prefetched;
        run.images.loaded.clear();
        run.images.missed.clear();
        test::tapOn(run.h, button);
        run.h.advance(0.1);
        EXPECT_EQ(without(run.images.loaded, named), std::set<std::string>{});
        EXPECT_EQ(run.images.missed, std::set<std::string>{}) << "let go before they were shown";
        shown.insert(run.images.loaded.begin(), run.images.loaded.end());
    }
    EXPECT_EQ(without(named, shown), std::set<std::string>{});
}

TEST(Prefetch, AnActivitysMenuButtonNamesTheHubsImages) {
    NotedRun run;
    run.h.run(spa_screen_playarea::createScene());
    run.h.frames(1);
    test::tapOn(run.h, "settings_button");
    run.h.advance(1.4);
    run.images.loaded.clear();
    test::tapOn(run.h, "menu_button");
    const std::set<std::string> named = run.images.prefetched;
    run.h.advance(0.6);
    ASSERT_EQ(test::runningScreen(run.h), "level_screen");
    EXPECT_EQ(without(run.images.loaded, named), std::set<std::string>{});
    EXPECT_EQ(without(named, run.images.loaded), std::set<std::string>{});
}

TEST(Prefetch, EachDoorOfTheHubNamesTheImagesItsActivityShowsOnEntering) {
    struct Case {
        const char* button;
        const char* screen;
    };
    const Case cases[] = {
        {"spa_button", "spa_screen_playarea"},
        {"makeup_button", "Makeup_screen_playarea"},
        {"dressup_button", "Dressup_playarea"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        resetGameState();
        game_state.get_rateus_item = 2;
        NotedImages images;
        eng::TextureCache cache(images);
        test::Harness hub;
        eng::Services services = hub.stage().services();
        services.textures = &cache;
        hub.stage().setServices(services);
        hub.run(level_screen::createScene());
        hub.frames(1);
        images.loaded.clear();

        test::tapOn(hub, c.button);
        EXPECT_FALSE(images.prefetched.empty());
        hub.advance(2.1);
        ASSERT_EQ(test::runningScreen(hub), c.screen);

        std::set<std::string> notNamed, notShown;
        for (const std::string& f : images.loaded)
            if (images.prefetched.count(f) == 0) notNamed.insert(f);
        for (const std::string& f : images.prefetched)
            if (images.loaded.count(f) == 0) notShown.insert(f);
        EXPECT_TRUE(notNamed.empty()) << "shown on entering but not named:" << listed(notNamed);
        EXPECT_TRUE(notShown.empty()) << "named but not shown on entering:" << listed(notShown);
    }
}

}  // namespace
