/*
 * Builds a scene that shows off the engine piece by piece, and whose button leads to another copy
 * of itself. The visit number is the state carried from one scene to the next: it picks the
 * background colour and, when the button is pressed, the transition to the following visit. The
 * layer owns the nodes and the touch listener, while the raw pointers taken from addChild serve to
 * set the nodes up during construction.
 */
#include "desktop/engine_demo.h"

#include <array>

#include "engine/actions/actions.h"
#include "engine/core/canvas.h"
#include "engine/core/label.h"
#include "engine/core/log.h"
#include "engine/core/menu.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/fx/particle_system.h"
#include "engine/input/touch_listener.h"
#include "engine/stage/stage.h"
#include "engine/stage/transitions.h"

namespace desktop {

namespace {

using TransitionMaker = std::unique_ptr<eng::TransitionScene> (*)(float, std::unique_ptr<eng::Scene>);
constexpr std::array<TransitionMaker, 5> kTransitions{
    eng::moveInLeft, eng::moveInRight, eng::progressVertical, eng::progressHorizontal, eng::pageTurnBackward};
constexpr std::array<eng::Color4B, 5> kBackgrounds{{{70, 130, 200, 255},
                                                    {200, 90, 140, 255},
                                                    {90, 170, 110, 255},
                                                    {220, 160, 60, 255},
                                                    {120, 90, 190, 255}}};

// One row of the sprite table below; the fields are in the order of its initialisers, so a new
// field in the middle would shift the values after it.
struct DemoSprite {
    const char* file;
    eng::Vec2 position;
    float scale, rotation;
    std::uint8_t opacity;
};
constexpr std::array kSprites{
    DemoSprite{"Bird-1.png", {200, 760}, 1.0f, 0, 255},
    DemoSprite{"Bird-2.png", {560, 700}, 0.7f, 30, 255},
    DemoSprite{"1471709227_Star Red.png", {620, 300}, 1.5f, -20, 128},
};

class DemoLayer : public eng::Layer {
  public:
    void onKeyReleased(eng::KeyCode key) override {
        if (key == eng::KeyCode::Back) eng::log("demo back key");
    }
};

eng::ParticleConfig sparkles() {
    eng::ParticleConfig c;
    c.maxParticles = 200;
    c.duration = -1;
    c.lifespan = 1.2f;
    c.lifespanVariance = 0.3f;
    c.angle = 90;
    c.angleVariance = 40;
    c.speed = 160;
    c.speedVariance = 40;
    c.gravity = {0, -120};
    c.startSize = 24;
    c.startSizeVariance = 8;
    c.finishSize = 4;
    c.startColor = {1.0f, 0.8f, 0.3f, 1.0f};
    c.finishColor = {1.0f, 0.3f, 0.6f, 0.0f};
    c.blend = eng::BlendMode::Additive;
    return c;
}

}  // namespace

std::unique_ptr<eng::Scene> createEngineDemoScene(int visit) {
    auto scene = eng::Scene::create();
    auto* layer = scene->addChild(std::make_unique<DemoLayer>());
    layer->setName("demo_layer");
    layer->setKeypadEnabled(true);

    // The remainder keeps the index inside the table for any visit: visit 7 gives 7 % 5 = 2, the
    // third colour.
    auto* background =
        layer->addChild(eng::ColorLayer::create(kBackgrounds[std::size_t(visit) % kBackgrounds.size()]));
    background->setName("demo_background");
    auto* band = layer->addChild(eng::ColorLayer::create({255, 255, 255, 90}));
    band->setName("demo_band");
    band->setContentSize({eng::kDesignSize.width, 200});
    band->setPosition(0, 412);

    for (const DemoSprite& d : kSprites) {
        auto* s = layer->addChild(eng::Sprite::create(d.file));
        // A sprite that came back null is passed over, so the rest of the scene is still built.
        if (!s) continue;
        s->setName("demo_sprite");
        s->setPosition(d.position);
        s->setScale(d.scale);
        s->setRotation(d.rotation);
        s->setOpacity(d.opacity);
    }

    if (auto* title =
            layer->addChild(eng::Label::createWithTTF("Quillora engine demo", "fonts/Marker Felt.ttf", 48))) {
        title->setName("demo_title");
        title->setPosition(384, 940);
    }

    if (auto* fx = layer->addChild(eng::make<eng::ParticleSystem>(sparkles()))) {
        fx->setName("demo_particles");
        fx->setPosition(150, 200);
        // The two moves cancel out, so the loop does not drift: x goes from 150 to 618 in two
        // seconds and back in two more.
        fx->runAction(eng::RepeatForever::create(
            eng::sequence(eng::MoveBy::create(2, {468, 0}), eng::MoveBy::create(2, {-468, 0}))));
    }

    // The next scene is built inside the callback, when the button is pressed; building it here
    // would recurse without end. From visit 0 the first press takes transition 1 and background 1,
    // and from visit 4 the next is 5, which wraps to transition 0.
    auto button = eng::ImageButton::create("Play-Button.png", "Play-Button.png", [visit](eng::ImageButton*) {
        eng::log("demo button pressed");
        const std::size_t next = std::size_t(visit + 1);
        eng::Stage::get().replaceScene(
            kTransitions[next % kTransitions.size()](0.8f, createEngineDemoScene(int(next))));
    });
    // The button is tested before it is moved into the menu, so without a button no menu is made.
    if (auto* menu = button ? layer->addChild(eng::Menu::createWith(std::move(button))) : nullptr) {
        menu->setName("demo_menu");
        menu->setPosition(384, 512);
    }

    auto listener = std::make_unique<eng::TouchListener>();
    listener->onBegan = [](const eng::Touch& t) {
        eng::log("demo touch %.0f %.0f", double(t.location.x), double(t.location.y));
        return true;
    };
    layer->addTouchListener(std::move(listener));
    return scene;
}

}  // namespace desktop
