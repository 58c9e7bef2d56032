/*
 * Checks where nodes end up and how they are drawn: bounding boxes under anchor, scale and
 * rotation, conversion between a node's space and the world, hits on exact edges, and the order
 * and opacity of drawing. The box tests place nodes in the fixture's scene and compare coordinates
 * with y pointing up. The drawing tests run the tree traversal against a renderer that only writes
 * down the calls it gets, so no pixels are needed.
 */
#include <gtest/gtest.h>

#include "engine/gfx/renderer.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Geometry = test::EngineTest;

// Compares the lower left corner and the size within 0.001, because rotation and scaling leave
// float rounding behind.
void expectRect(const eng::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST_F(Geometry, BoundingBoxUnderAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        eng::Vec2 anchor;
        float sx, sy, rotation;
        float x, y, w, h;  // expected box of the 100 × 50 image at (200, 300)
    } cases[] = {
        {"centre", {0.5f, 0.5f}, 1, 1, 0, 150, 275, 100, 50},
        {"lower left", {0, 0}, 1, 1, 0, 200, 300, 100, 50},
        {"bottom middle", {0.5f, 0}, 1, 1, 0, 150, 300, 100, 50},
        {"top middle", {0.5f, 1}, 1, 1, 0, 150, 250, 100, 50},
        {"scaled", {0.5f, 0.5f}, 2, 0.5f, 0, 100, 287.5f, 200, 25},
        {"mirrored", {0, 0}, -1, 1, 0, 100, 300, 100, 50},
        {"scale 0", {0.5f, 0.5f}, 0, 0, 0, 200, 300, 0, 0},
        // Clockwise on screen: the image's right end swings down.
        {"quarter turn", {0, 0}, 1, 1, 90, 200, 200, 50, 100},
        {"half turn", {0, 0}, 1, 1, 180, 100, 250, 100, 50},
        {"45 degrees", {0.5f, 0.5f}, 1, 1, 45, 200 - 53.033f, 300 - 53.033f, 106.066f, 106.066f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* sprite = addSprite(*scene, "box.png", {200, 300});
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.sx, c.sy);
        sprite->setRotation(c.rotation);
        expectRect(sprite->boundingBox(), c.x, c.y, c.w, c.h);
    }
}

TEST_F(Geometry, LayersScenesAndMenusIgnoreTheirAnchor) {
    eng::Layer* layer = scene->addChild(eng::Layer::create());
    layer->setPosition(10, 20);
    // The box starts right at the position; a centred anchor would have shifted it by half of 768
    // × 1024.
    expectRect(layer->boundingBox(), 10, 20, 768, 1024);
    eng::Menu* menu = addButton(*layer, "b", 100, 100);
    expectRect(menu->boundingBox(), 100, 100, 768, 1024);
    // The button hangs from the menu's origin, centred on it.
    eng::Node* button = menu->findByName("b");
    expectRect(button->boundingBox(), -40, -20, 80, 40);
    // The offsets of all levels add up: layer (10, 20), menu (100, 100) and button corner (-40,
    // -20) make (70, 100).
    EXPECT_EQ(button->convertToWorldSpace({0, 0}), (eng::Vec2{70, 100}));
}

TEST_F(Geometry, BoxesAreInTheParentsSpaceAndConvertThroughEveryAncestor) {
    eng::Node* parent = scene->addChild(eng::Node::create());
    parent->setPosition(100, 100);
    parent->setScale(2);
    eng::Sprite* child = addSprite(*parent, "box.png", {10, 10});
    child->setAnchorPoint({0, 0});
    // The box stays in the parent's space, so the parent's scale of 2 and its position do not show
    // in it.
    expectRect(child->boundingBox(), 10, 10, 100, 50);
    // The world transform applies them both: 100 + 2 × 10 = 120 for the corner, and 100 × 50
    // doubles to 200 × 100.
    expectRect(child->nodeToWorldTransform().apply(eng::Rect(0, 0, 100, 50)), 120, 120, 200, 100);
    EXPECT_EQ(child->convertToNodeSpace({120, 120}), (eng::Vec2{0, 0}));

    parent->setRotation(90);
    // The child's point (100, 0) is (110, 10) in the parent, (220, 20) once scaled, and (20, -220)
    // after the clockwise quarter turn; adding the parent's position gives (120, -120).
    const eng::Vec2 world = child->convertToWorldSpace({100, 0});
    EXPECT_NEAR(world.x, 100 + 2 * 10, 1e-3);
    EXPECT_NEAR(world.y, 100 - 2 * 110, 1e-3);
    const eng::Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST_F(Geometry, EdgesCountAsInsideAndTouchingCountsAsIntersecting) {
    const eng::Rect r(0, 0, 10, 10);
    const std::pair<eng::Vec2, bool> points[] = {
        {{0, 0}, true}, {{10, 10}, true}, {{10, 5}, true}, {{10.001f, 5}, false}, {{5, -0.001f}, false}};
    for (const auto& [p, inside] : points) EXPECT_EQ(r.containsPoint(p), inside) << p.x << "," << p.y;
    const std::pair<eng::Rect, bool> others[] = {{{10, 0, 5, 5}, true},
                                                 {{-5, 10, 5, 5}, true},
                                                 {{10.01f, 0, 5, 5}, false},
                                                 {{2, 2, 1, 1}, true},
                                                 {{0, 10.01f, 1, 1}, false}};
    for (const auto& [o, meets] : others) {
        EXPECT_EQ(r.intersectsRect(o), meets) << o.minX() << "," << o.minY();
        EXPECT_EQ(o.intersectsRect(r), meets);
    }

    // A tap on the very edge of a button is a tap on the button.
    addButton(*scene, "edge", 300, 300);
    // The 80 × 40 button centred on (300, 300) ends at (340, 320), so the first tap is on its
    // corner and the second just misses.
    h.tap(340, 320);
    h.tap(340.01f, 320);
    EXPECT_EQ(events, std::vector<std::string>{"edge fired"});
}

// Records what the drawing traversal asks of a backend.
class RecordingRenderer : public eng::Renderer {
  public:
    // One entry per texture or fill in call order, as the name and the alpha after cascading;
    // triangles and render targets leave no entry.
    std::vector<std::string> drawn;
    void beginFrame(eng::Color4B) override {}
    void endFrame() override {}
    void drawTexture(const eng::Texture& texture, const eng::Rect&, eng::Size, const eng::AffineTransform&,
                     eng::Color4B tint, eng::BlendMode) override {
        drawn.push_back(texture.name + " " + std::to_string(tint.a));
    }
    void fillRect(eng::Size, const eng::AffineTransform&, eng::Color4B color) override {
        drawn.push_back("fill " + std::to_string(color.a));
    }
    void drawTriangles(const eng::Texture*, std::span<const eng::Vertex>, std::span<const int>,
                       eng::BlendMode) override {}
    std::shared_ptr<eng::Texture> createTarget(int, int) override { return nullptr; }
    void pushTarget(const std::shared_ptr<eng::Texture>&) override {}
    void popTarget() override {}
    void setClip(const eng::Rect*) override {}
};

// The child with z -1 is drawn before its parent, the three with z 0 after it in the order they
// were added, and z 2 last. Opacities multiply down the tree: 100 × 128 / 255 gives 50, and a
// further 51 / 255 gives 10.
TEST_F(Geometry, DrawOrderFollowsZThenOrderOfAddingAndOpacityCascades) {
    eng::ColorLayer* back = scene->addChild(eng::ColorLayer::create({0, 0, 0, 255}));
    back->setOpacity(100);
    eng::Sprite* parent = addSprite(*back, "box.png", {0, 0});
    addSprite(*parent, "small.png", {0, 0}, 0);
    addSprite(*parent, "large.png", {0, 0}, -1);
    addSprite(*parent, "button.png", {0, 0}, 0);
    eng::Sprite* dimmed = addSprite(*parent, "small.png", {0, 0}, 2);
    dimmed->setOpacity(51);
    addSprite(*parent, "large.png", {0, 0}, 0);
    parent->setOpacity(128);

    RecordingRenderer renderer;
    eng::drawTree(*scene, renderer);
    EXPECT_EQ(renderer.drawn,
              (std::vector<std::string>{"fill 100", "large.png 50", "box.png 50", "small.png 50",
                                        "button.png 50", "large.png 50", "small.png 10"}));
    EXPECT_EQ(dimmed->displayedOpacity(), 10);

    // Hidden subtrees draw nothing.
    parent->setVisible(false);
    // The recorder keeps adding across traversals, so the first pass has to be dropped.
    renderer.drawn.clear();
    eng::drawTree(*scene, renderer);
    EXPECT_EQ(renderer.drawn, std::vector<std::string>{"fill 100"});
}

// A sliding container is a fully transparent colour layer: its colour's alpha is its fill's alone.
TEST_F(Geometry, AColourLayersAlphaTintsItsFillNotItsChildren) {
    eng::ColorLayer* strip = scene->addChild(eng::ColorLayer::create({0, 0, 0, 0}));
    eng::ColorLayer* shade = scene->addChild(eng::ColorLayer::create({0, 0, 0, 200}));
    shade->setOpacity(128);
    addSprite(*strip, "box.png", {0, 0});
    addSprite(*shade, "small.png", {0, 0});

    RecordingRenderer renderer;
    eng::drawTree(*scene, renderer);
    // The second fill is 200 × 128 / 255 = 100, while the sprite on that layer gets only the
    // opacity of 128. Under the strip, whose fill has alpha 0, the box still draws at 255.
    EXPECT_EQ(renderer.drawn,
              (std::vector<std::string>{"fill 0", "box.png 255", "fill 100", "small.png 128"}));
    EXPECT_EQ(strip->opacity(), 255);
}

TEST_F(Geometry, MenuOpacityDimsItsButton) {
    eng::Menu* menu = addButton(*scene, "dim", 100, 100);
    menu->setOpacity(180);
    EXPECT_EQ(menu->findByName("dim")->displayedOpacity(), 180);
}

}  // namespace
