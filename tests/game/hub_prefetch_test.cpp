// A door of the hub names the images of the activity it opens as soon as it is pressed, so a window
// decodes them in the second before the activity opens: every image the activity shows on entering
// is named, and none it does not show.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/gfx/texture_cache.h"
#include "engine/platform/headless/headless_textures.h"
#include "game/app/game_state.h"
#include "game/screens/level_screen.h"
#include "tests/game/menu_player.h"

namespace {

// The headless images, with a note of each file asked for ahead and for a sprite.
class NotedImages : public eng::HeadlessTextures {
  public:
    std::shared_ptr<eng::Texture> loadFile(const std::string& path, eng::ImageProblem& problem) override {
        loaded.insert(path);
        return HeadlessTextures::loadFile(path, problem);
    }
    void prefetchFile(const std::string& path) override { prefetched.insert(path); }
    std::set<std::string> loaded, prefetched;
};

std::string listed(const std::set<std::string>& files) {
    std::string out;
    for (const std::string& f : files) out += "\n  " + f;
    return out;
}

TEST(HubPrefetch, EachDoorNamesTheImagesItsActivityShowsOnEntering) {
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
