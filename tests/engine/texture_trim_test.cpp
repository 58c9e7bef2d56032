// Images no node holds any more are let go when a screen is replaced, the oldest first, beyond what the
// stage keeps for the screens just left; images on screen are never let go.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/gfx/texture_cache.h"
#include "engine/stage/stage.h"

namespace {

// 100 × 100 images (40,000 bytes each) of any name, counting how often each was made.
class CountingSource : public eng::TextureSource {
  public:
    std::shared_ptr<eng::Texture> loadFile(const std::string& path, eng::ImageProblem&) override {
        ++loads[path.substr(path.rfind('/') + 1)];
        auto t = std::make_shared<eng::Texture>();
        t->width = t->height = 100;
        return t;
    }
    std::shared_ptr<eng::Texture> loadMemory(const std::string&, const std::vector<std::uint8_t>&,
                                             eng::ImageProblem&) override {
        return nullptr;
    }
    std::shared_ptr<eng::Texture> renderText(const std::string&, const std::string&, float,
                                             eng::Color3B) override {
        return nullptr;
    }
    std::map<std::string, int> loads;
};

std::unique_ptr<eng::Scene> showing(std::initializer_list<const char*> images) {
    auto scene = eng::Scene::create();
    for (const char* image : images) scene->addChild(eng::Sprite::create(image));
    return scene;
}

TEST(TextureTrim, AReplacedScreenKeepsTheLatestUnusedImagesWithinTheBudgetAndAllItShows) {
    CountingSource source;
    eng::TextureCache cache(source);
    eng::Services services;
    services.textures = &cache;
    services.unusedTextureBytes = 2 * 40000;  // two unused images stay
    eng::Stage stage(services);
    stage.runWithScene(showing({"a.png", "b.png", "c.png"}));
    stage.runFrame(1.0f / 60);
    // The next screen shows c again and d: of a and b (unused now) both fit in the budget.
    stage.replaceScene(showing({"c.png", "d.png"}));
    stage.runFrame(1.0f / 60);
    EXPECT_EQ(cache.size(), 4u);
    // Then e alone: a, b, c and d are unused; the two asked for most recently (c, d) stay.
    stage.replaceScene(showing({"e.png"}));
    stage.runFrame(1.0f / 60);
    EXPECT_EQ(cache.size(), 3u);
    stage.replaceScene(showing({"a.png", "c.png", "d.png", "e.png"}));
    stage.runFrame(1.0f / 60);
    EXPECT_EQ(source.loads["a.png"], 2) << "a was let go and is decoded again";
    EXPECT_EQ(source.loads["c.png"], 1) << "c was kept";
    EXPECT_EQ(source.loads["d.png"], 1) << "d was kept";
    EXPECT_EQ(source.loads["e.png"], 1) << "e is on screen throughout";
}

TEST(TextureTrim, NothingIsLetGoWhileNoScreenChanges) {
    CountingSource source;
    eng::TextureCache cache(source);
    eng::Services services;
    services.textures = &cache;
    services.unusedTextureBytes = 0;
    eng::Stage stage(services);
    stage.runWithScene(showing({"a.png"}));
    stage.runFrame(1.0f / 60);
    cache.get("loose.png");  // held by no node
    for (int i = 0; i < 10; ++i) stage.runFrame(1.0f / 60);
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
