/*
 * Checks the sizes that sprites, buttons and labels take from their images and text, and what they
 * do when a file cannot be used. The fixture supplies the scene and the harness, and tests add
 * their own broken files under the asset root before creating nodes that name them. A failed load
 * shows up twice: as a node of size zero and as a single warning in the trace.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/label.h"
#include "engine/gfx/texture.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/png_files.h"

namespace {

using Textures = test::EngineTest;

int warningsNaming(const test::Harness& h, const std::string& file) {
    int n = 0;
    for (const auto& e : h.trace())
        if (e.kind == "warning" && e.text.find(file) != std::string::npos) ++n;
    return n;
}

TEST_F(Textures, SpritesTakeTheSizeOfTheirImageFile) {
    eng::Sprite* sprite = addSprite(*scene, "box.png", {0, 0});
    EXPECT_EQ(sprite->contentSize(), (eng::Size{100, 50}));
    // setTexture keeps the rectangle of the first image.
    sprite->setTexture("large.png");
    EXPECT_EQ(sprite->file(), "large.png");
    EXPECT_EQ(sprite->contentSize(), (eng::Size{100, 50}));
    auto* button = addButton(*scene, "b", 0, 0)->findByName("b");
    EXPECT_EQ(button->contentSize(), (eng::Size{80, 40}));
}

// Covers a file that does not exist, one that is not a PNG, one with an oversized dimension and
// one that ends after the eight signature bytes. Each is asked for twice, so a count of one shows
// that the second request does not warn again.
TEST_F(Textures, AMissingOrBrokenImageWarnsOnceAndGivesAnEmptySprite) {
    const std::filesystem::path dir = eng::Assets::root();
    std::ofstream(dir / "text.png") << "not an image at all, just words";
    test::writePng(dir / "huge.png", 5000, 8);
    std::string header = std::string("\x89PNG\r\n\x1a\n", 8);
    std::ofstream(dir / "short.png", std::ios::binary) << header;
    for (const char* file : {"missing.png", "text.png", "huge.png", "short.png"}) {
        SCOPED_TRACE(file);
        eng::Sprite* first = addSprite(*scene, file, {10, 10});
        eng::Sprite* second = addSprite(*scene, file, {20, 20});
        EXPECT_EQ(first->contentSize(), (eng::Size{0, 0}));
        EXPECT_EQ(second->boundingBox(), eng::Rect(20, 20, 0, 0));
        EXPECT_EQ(warningsNaming(h, file), 1);
    }
}

TEST_F(Textures, LabelsMeasureTheirText) {
    std::ofstream(std::filesystem::path(eng::Assets::root()) / "font.ttf") << "font";
    // Expected width is half the font size per character and height 1.2 times the size, in whole
    // pixels: 16 characters at size 7 give 56 by 8, from 8.4. "Grüße" counts as 5 characters, not
    // 7 UTF-8 bytes, hence 75.
    struct Case {
        const char* text;
        float size;
        eng::Size expected;
    } cases[] = {{"Hello", 20, {50, 24}},
                 {"Grüße", 30, {75, 36}},
                 {"", 10, {0, 12}},
                 {"Queen of the spa", 7, {56, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Label* label = scene->addChild(eng::Label::createWithTTF(c.text, "font.ttf", c.size));
        EXPECT_EQ(label->contentSize(), c.expected);
    }
    eng::Label* label = scene->addChild(eng::Label::createWithTTF("ab", "font.ttf", 10));
    label->setString("abcd");
    EXPECT_EQ(label->contentSize(), (eng::Size{20, 12}));

    // Unlike an empty text, which keeps its line height, a label without its font has no height
    // either.
    eng::Label* lost = scene->addChild(eng::Label::createWithTTF("text", "no-font.ttf", 10));
    EXPECT_EQ(lost->contentSize(), (eng::Size{0, 0}));
    EXPECT_EQ(warningsNaming(h, "no-font.ttf"), 1);
}

}  // namespace
