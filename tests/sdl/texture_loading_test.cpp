// Image loading through the cache: one load per name, one warning per bad file, refused before decoding
// when the header claims too large a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "sdl_fixture.h"

namespace {

// A PNG signature and IHDR chunk claiming width × height, with nothing after it.
std::vector<unsigned char> pngHeader(std::uint32_t width, std::uint32_t height) {
    // The fixed start of a PNG: the eight signature bytes, the chunk length 13 as four big-endian
    // bytes, then the type IHDR.
    std::vector<unsigned char> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // Width first, then height, most significant byte first: 5000 is 0x1388 and goes in as 0, 0,
    // 0x13, 0x88.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back((unsigned char)(v >> shift));
    // Bit depth 8 and colour type 6 (RGBA), three zero method bytes, and four zero bytes in the
    // checksum's place: 33 bytes in all.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// Matches the file name anywhere in a warning, so the tests don't depend on its wording.
int warningsNaming(const sdltest::OffscreenStage& s, const std::string& file) {
    return int(std::count_if(s.warnings().begin(), s.warnings().end(),
                             [&](const std::string& w) { return w.find(file) != std::string::npos; }));
}

TEST(SdlTextures, GoodPngLoadsOnceWithItsSize) {
    sdltest::OffscreenStage s;
    s.writePng("dot.png", 12, 7, [](int, int) { return eng::Color4B{1, 2, 3, 255}; });
    const auto first = s.textures().get("dot.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 12);
    EXPECT_EQ(first->height, 7);
    EXPECT_NE(first->handle, nullptr);
    // Compares the pointers: the second request must give the very same texture, not an equal one.
    EXPECT_EQ(s.textures().get("dot.png"), first);
}

TEST(SdlTextures, BadFilesGiveOneWarningAndAZeroSizeSprite) {
    struct Case {
        const char* file;
        std::vector<unsigned char> bytes;  // empty: the file is not written at all
    };
    // A modest size, so here it is the absent image data that makes the file bad.
    std::vector<unsigned char> truncated = pngHeader(16, 16);
    const std::array cases{
        Case{"missing.png", {}},
        Case{"huge.png", pngHeader(5000, 10)},
        Case{"tall.png", pngHeader(10, 100000)},
        Case{"empty-size.png", pngHeader(0, 10)},
        Case{"truncated.png", truncated},
        Case{"not-a-png.png", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new stage for each case, so the count at the end covers one file only.
        sdltest::OffscreenStage s;
        if (!c.bytes.empty()) s.writeFile(c.file, c.bytes);
        EXPECT_EQ(s.textures().get(c.file), nullptr) << c.file;
        // Asking again must fail again without adding a second warning.
        EXPECT_EQ(s.textures().get(c.file), nullptr) << c.file;

        auto scene = eng::Scene::create();
        auto* sprite = scene->addChild(eng::Sprite::create(c.file));
        ASSERT_NE(sprite, nullptr) << c.file << ": the game goes on with an empty sprite";
        EXPECT_EQ(sprite->contentSize(), (eng::Size{0, 0})) << c.file;
        // A frame is run and drawn before counting, so a warning given while the empty sprite is
        // shown would count too.
        s.stage().runWithScene(std::move(scene));
        s.stage().runFrame(1.0f / 60);
        s.draw();
        EXPECT_EQ(warningsNaming(s, c.file), 1) << c.file;
    }
}

}  // namespace
