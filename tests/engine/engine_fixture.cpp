/*
 * Builds the small world the engine tests run in: image files on disk, a running scene, and
 * helpers that hang touch layers, buttons and sprites in it. Handlers append text lines to the one
 * shared events list, so a test can compare a whole sequence of input at once.
 */
#include "tests/engine/engine_fixture.h"

#include "engine/gfx/texture.h"
#include "tests/engine/png_files.h"

namespace test {

namespace {

struct Image {
    const char* file;
    int width, height;
};
constexpr Image kImages[] = {
    {"box.png", 100, 50}, {"small.png", 10, 10}, {"large.png", 20, 20}, {"button.png", 80, 40}};

std::string point(const eng::Touch& t) {
    return std::to_string(static_cast<int>(t.location.x)) + " " +
           std::to_string(static_cast<int>(t.location.y));
}

}  // namespace

EngineTest::EngineTest() {
    const auto images = h.dataDir() / "images";
    std::filesystem::create_directories(images);
    for (const Image& image : kImages) writePng(images / image.file, image.width, image.height);
    // The helpers pass bare names such as "button.png", so the root has to point at the folder
    // just filled before a test creates its nodes.
    eng::Assets::setRoot(images.string());
    h.run(eng::Scene::create());
    scene = h.scene();
}

eng::Layer* EngineTest::addTouchLayer(eng::Node& parent, const std::string& name, bool claims, bool swallows,
                                      int z) {
    eng::Layer* layer = parent.addChild(eng::Layer::create(), z);
    layer->setName(name);
    auto listener = std::make_unique<eng::TouchListener>();
    listener->swallowTouches = swallows;
    // The down is written either way; the returned value decides whether this listener also gets
    // the moves and the up that follow.
    listener->onBegan = [this, name, claims](const eng::Touch& t) {
        events.push_back(name + " down " + point(t));
        return claims;
    };
    listener->onMoved = [this, name](const eng::Touch& t) { events.push_back(name + " move " + point(t)); };
    listener->onEnded = [this, name](const eng::Touch& t) { events.push_back(name + " up " + point(t)); };
    layer->addTouchListener(std::move(listener));
    return layer;
}

eng::Menu* EngineTest::addButton(eng::Node& parent, const std::string& name, float x, float y, int z) {
    auto button = eng::ImageButton::create(
        "button.png", "button.png", [this, name](eng::ImageButton*) { events.push_back(name + " fired"); });
    button->setName(name);
    eng::Menu* menu = parent.addChild(eng::Menu::createWith(std::move(button)), z);
    // The suffix keeps the menu's name apart from the button's, so a lookup by the bare name finds
    // the button.
    menu->setName(name + "_menu");
    menu->setPosition(x, y);
    return menu;
}

eng::Sprite* EngineTest::addSprite(eng::Node& parent, const std::string& file, eng::Vec2 position, int z) {
    eng::Sprite* sprite = parent.addChild(eng::Sprite::create(file), z);
    sprite->setPosition(position);
    return sprite;
}

}  // namespace test
