// In a window a screen's images decode on other threads while the screen before it plays on: the
// replacement waits for them, and the new screen's first frame shows every one of its images. A popup
// opened within a screen waits the same way, with the last picture left on screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/stage/transitions.h"
#include "sdl_fixture.h"

namespace {

constexpr eng::Color4B kRed{220, 30, 30, 255};
constexpr eng::Color4B kGreen{30, 200, 60, 255};
constexpr int kIncomingImages = 8;

// Eight large images can take seconds to decode on a loaded machine under the sanitizers: the loops
// wait for what they test, up to a deadline no healthy run comes near.
struct Deadline {
    std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool ahead() const { return std::chrono::steady_clock::now() < end; }
};

// Noisy rows so each decode takes a while; the last one, drawn on top, is plain green.
void writeIncoming(sdltest::OffscreenStage& s, const std::string& prefix, std::vector<std::string>& files) {
    for (int i = 0; i < kIncomingImages; ++i) {
        files.push_back(prefix + std::to_string(i) + ".png");
        s.writePng(files.back(), 768, 1024, [i](int x, int y) {
            return i == kIncomingImages - 1
                       ? kGreen
                       : eng::Color4B{std::uint8_t(x * 7 + y), std::uint8_t(y * 3), 9, 255};
        });
    }
}

// Runs the first frame, which waits for the first scene's images like any other, to its end.
void showFirstScene(sdltest::OffscreenStage& s, std::unique_ptr<eng::Scene> scene) {
    s.stage().runWithScene(std::move(scene));
    for (Deadline d; d.ahead();) {
        s.stage().runFrame(1.0f / 60);
        s.draw();
        if (!s.stage().isWaitingForImages()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::unique_ptr<eng::Scene> fullScreen(const std::vector<std::string>& files) {
    auto scene = eng::Scene::create();
    for (const std::string& file : files) {
        auto sprite = eng::Sprite::create(file);
        sprite->setName(file);
        sprite->setAnchorPoint({0, 0});
        scene->addChild(std::move(sprite));
    }
    return scene;
}

TEST(BackgroundDecoding, TheOutgoingSceneShowsUntilTheIncomingImagesAreAllUploaded) {
    sdltest::OffscreenStage s;
    s.source().decodeInBackground(2);
    s.writePng("old.png", 768, 1024, [](int, int) { return kRed; });
    std::vector<std::string> incoming;
    writeIncoming(s, "new_", incoming);

    showFirstScene(s, fullScreen({"old.png"}));
    EXPECT_EQ(s.stage().frameCount(), 1u);
    EXPECT_TRUE(sdltest::near(s.at({384, 512}), kRed)) << sdltest::str(s.at({384, 512}));
    eng::Scene* outgoing = s.stage().runningScene();

    auto next = fullScreen(incoming);
    eng::Scene* nextScene = next.get();
    // Sizes come from the headers at once, so positions and hit boxes are right before any pixels.
    bool undecoded = false;
    for (const std::string& file : incoming) {
        const auto* sprite = static_cast<eng::Sprite*>(nextScene->findByName(file));
        EXPECT_EQ(sprite->contentSize().width, 768) << file;
        EXPECT_EQ(sprite->contentSize().height, 1024) << file;
        undecoded = undecoded || !sprite->texture()->handle;
    }
    EXPECT_TRUE(undecoded) << "eight large images decoded before the replacement was even asked";
    s.stage().replaceScene(std::move(next));

    int held = 0;
    for (Deadline d; d.ahead() && s.stage().runningScene() != nextScene;) {
        s.stage().runFrame(1.0f / 60);
        s.draw();
        if (s.stage().runningScene() != outgoing) break;
        ++held;
        EXPECT_TRUE(sdltest::near(s.at({384, 512}), kRed)) << "held frame " << held;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(s.stage().runningScene(), nextScene);
    EXPECT_GT(held, 0);
    for (const std::string& file : incoming)
        EXPECT_NE(static_cast<eng::Sprite*>(nextScene->findByName(file))->texture()->handle, nullptr) << file;
    EXPECT_TRUE(sdltest::near(s.at({384, 512}), kGreen)) << sdltest::str(s.at({384, 512}));
    EXPECT_TRUE(s.warnings().empty());

    // Images still decoding when the game closes are let go with their threads.
    s.writePng("late.png", 768, 1024, [](int, int) { return kRed; });
    EXPECT_NE(s.textures().get("late.png"), nullptr);
}

// The outgoing scene stands still while the incoming one's images decode: it is drawn off-screen then,
// and the transition's first frame only pastes it. So it is where the stage draws its own frames (a
// phone) and where its owner draws them (the desktop's window, which hands it the renderer for this).
TEST(BackgroundDecoding, ATransitionsOutgoingSceneIsCapturedWhileTheIncomingImagesArrive) {
    for (const bool stageDraws : {true, false}) {
        SCOPED_TRACE(stageDraws ? "the stage draws" : "its owner draws");
        sdltest::OffscreenStage s(stageDraws, !stageDraws);
        s.source().decodeInBackground(2);
        s.writePng("old.png", 768, 1024, [](int, int) { return kRed; });
        std::vector<std::string> incoming;
        writeIncoming(s, "next_", incoming);
        s.stage().runWithScene(fullScreen({"old.png"}));
        for (Deadline d; d.ahead() && (s.stage().frameCount() == 0 || s.stage().isWaitingForImages());) {
            s.stage().runFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        auto transition = eng::moveInLeft(1.0f, fullScreen(incoming));
        eng::TransitionScene* t = transition.get();
        s.stage().replaceScene(std::move(transition));
        s.stage().runFrame(1.0f / 60);
        ASSERT_TRUE(s.stage().isWaitingForImages()) << "eight large images decoded at once";
        EXPECT_TRUE(t->hasCapture())
            << "the outgoing scene waits to be drawn in the transition's first frame";
        for (Deadline d; d.ahead() && s.stage().runningScene() != t;) {
            s.stage().runFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(s.stage().runningScene(), t);
        if (!stageDraws) s.draw();
        // The first frame: the incoming scene has barely moved in from the left, the captured one shows.
        EXPECT_TRUE(sdltest::near(s.at({700, 512}), kRed)) << sdltest::str(s.at({700, 512}));
        EXPECT_TRUE(s.warnings().empty());
    }
}

// The call that puts the last images on their textures does not also draw the frame: on one core the
// uploads and the drawing would add up to a late frame. The frame ends in the call after.
TEST(BackgroundDecoding, NoCallThatUploadsImagesAlsoEndsTheFrame) {
    sdltest::OffscreenStage s;
    s.source().decodeInBackground(2);
    s.writePng("old.png", 768, 1024, [](int, int) { return kRed; });
    std::vector<std::string> incoming;
    writeIncoming(s, "next_", incoming);
    showFirstScene(s, fullScreen({"old.png"}));
    s.source().takeUploads();
    auto next = fullScreen(incoming);
    eng::Scene* nextScene = next.get();
    s.stage().replaceScene(std::move(next));
    int uploaded = 0;
    for (Deadline d; d.ahead() && s.stage().runningScene() != nextScene;) {
        s.stage().runFrame(1.0f / 60);
        const int uploads = s.source().takeUploads();
        uploaded += uploads;
        if (uploads > 0) {
            EXPECT_TRUE(s.stage().isWaitingForImages()) << "a call uploaded " << uploads << " and drew";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(s.stage().runningScene(), nextScene);
    EXPECT_EQ(uploaded, kIncomingImages);
}

// The decoders are named, so that --stats and a profile tell their time from the frame loop's.
TEST(BackgroundDecoding, TheDecoderThreadsAreNamed) {
    sdltest::OffscreenStage s;
    s.source().decodeInBackground(2);
    const auto named = [] {
        int count = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            count += name == "png decoder";
        }
        return count;
    };
    for (Deadline d; d.ahead() && named() < 2;) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(named(), 2);
}

TEST(BackgroundDecoding, APopupOpenedWithinTheSceneShowsOnlyOnceItsImagesAreIn) {
    sdltest::OffscreenStage s;
    s.source().decodeInBackground(2);
    s.writePng("screen.png", 768, 1024, [](int, int) { return kRed; });
    std::vector<std::string> popup;
    writeIncoming(s, "popup_", popup);
    showFirstScene(s, fullScreen({"screen.png"}));
    ASSERT_TRUE(sdltest::near(s.at({384, 512}), kRed));

    // The popup opens as a frame runs (a tap's handler, a timer), its images still decoding.
    eng::Scene* scene = s.stage().runningScene();
    scene->scheduleOnce("open popup", 0, [&](float) {
        for (const std::string& file : popup) {
            auto sprite = eng::Sprite::create(file);
            sprite->setName(file);
            sprite->setAnchorPoint({0, 0});
            scene->addChild(std::move(sprite));
        }
    });
    const std::uint64_t opened = s.stage().frameCount() + 1;
    int held = 0;
    for (Deadline d; d.ahead();) {
        s.stage().runFrame(1.0f / 60);
        s.draw();
        if (!s.stage().isWaitingForImages()) break;
        ++held;
        EXPECT_EQ(s.stage().frameCount(), opened) << "the game's clock ran on while the popup's images came";
        EXPECT_TRUE(sdltest::near(s.at({384, 512}), kRed))
            << "held call " << held << " drew a popup with holes";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(held, 0);
    EXPECT_EQ(s.stage().frameCount(), opened);
    for (const std::string& file : popup)
        EXPECT_NE(static_cast<eng::Sprite*>(scene->findByName(file))->texture()->handle, nullptr) << file;
    EXPECT_TRUE(sdltest::near(s.at({384, 512}), kGreen)) << sdltest::str(s.at({384, 512}));
}

// A frame waits only for the images it draws: the first scene's sprites off the canvas come in after
// its first frame, and one brought into view later holds that frame, the game's clock with it, until
// its pixels are in. No frame shows a hole.
TEST(BackgroundDecoding, AFrameWaitsOnlyForTheImagesItDraws) {
    constexpr int kAside = 6;
    sdltest::OffscreenStage s;
    s.source().decodeInBackground(2);
    s.writePng("shown.png", 64, 64, [](int, int) { return kRed; });
    // Noisy rows, each slow to decode, green in the middle.
    std::vector<std::string> aside;
    for (int i = 0; i < kAside; ++i) {
        aside.push_back("aside_" + std::to_string(i) + ".png");
        s.writePng(aside.back(), 768, 1024, [](int x, int y) {
            return std::abs(x - 384) < 100 && std::abs(y - 512) < 100
                       ? kGreen
                       : eng::Color4B{std::uint8_t(x * 7 + y), std::uint8_t(y * 3), 9, 255};
        });
    }
    auto scene = fullScreen({"shown.png"});
    // Beside the canvas, above it, below it, scaled to nothing, hidden, wholly transparent.
    const eng::Vec2 at[kAside] = {{768, 0}, {0, 1024}, {-768, -1024}, {0, 0}, {0, 0}, {0, 0}};
    for (int i = 0; i < kAside; ++i) {
        auto sprite = eng::Sprite::create(aside[i]);
        sprite->setName(aside[i]);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(at[i]);
        if (i == 3) sprite->setScale(0);
        if (i == 4) sprite->setVisible(false);
        if (i == 5) sprite->setOpacity(0);
        scene->addChild(std::move(sprite));
    }
    eng::Scene* first = scene.get();
    showFirstScene(s, std::move(scene));
    ASSERT_FALSE(s.stage().isWaitingForImages());
    EXPECT_EQ(s.stage().frameCount(), 1u);
    EXPECT_TRUE(sdltest::near(s.at({32, 32}), kRed)) << sdltest::str(s.at({32, 32}));
    EXPECT_TRUE(sdltest::near(s.at({384, 512}), {0, 0, 0, 255})) << sdltest::str(s.at({384, 512}));
    auto sprite = [&](const std::string& file) { return static_cast<eng::Sprite*>(first->findByName(file)); };
    int undecoded = 0;
    for (const std::string& file : aside) undecoded += sprite(file)->texture()->handle == nullptr;
    EXPECT_GE(undecoded, 3) << "the first frame waited for images it does not draw";

    // One still on its way comes into view: that frame waits for it alone.
    eng::Sprite* comes = nullptr;
    for (const std::string& file : aside)
        if (!sprite(file)->texture()->handle) comes = sprite(file);
    ASSERT_NE(comes, nullptr);
    comes->setPosition({0, 0});
    comes->setScale(1);
    comes->setVisible(true);
    comes->setOpacity(255);
    int held = 0;
    for (Deadline d; d.ahead();) {
        s.stage().runFrame(1.0f / 60);
        s.draw();
        if (!s.stage().isWaitingForImages()) break;
        ++held;
        EXPECT_EQ(s.stage().frameCount(), 2u) << "the game's clock ran on while the image came";
        EXPECT_TRUE(sdltest::near(s.at({384, 512}), {0, 0, 0, 255}))
            << "held call " << held << " drew a frame with a hole: " << sdltest::str(s.at({384, 512}));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(held, 0);
    EXPECT_EQ(s.stage().frameCount(), 2u);
    EXPECT_NE(comes->texture()->handle, nullptr);
    EXPECT_TRUE(sdltest::near(s.at({384, 512}), kGreen)) << sdltest::str(s.at({384, 512}));

    // The others come in as frames go on, none of them waiting.
    auto allIn = [&] {
        for (const std::string& file : aside)
            if (!sprite(file)->texture()->handle) return false;
        return true;
    };
    for (Deadline d; d.ahead() && !allIn();) {
        s.stage().runFrame(1.0f / 60);
        s.draw();
        EXPECT_FALSE(s.stage().isWaitingForImages()) << "a frame waited for an image it does not draw";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(allIn());
    EXPECT_EQ(s.source().imagesDue(), 0u);
    EXPECT_TRUE(sdltest::near(s.at({384, 512}), kGreen)) << sdltest::str(s.at({384, 512}));
    EXPECT_TRUE(s.warnings().empty());
}

// Plays frames, drawn, until the scene runs (waiting for its images as a window does) or the deadline.
void playUntilRunning(sdltest::OffscreenStage& s, const eng::Scene* scene) {
    for (Deadline d; d.ahead() && s.stage().runningScene() != scene;) {
        s.stage().runFrame(1.0f / 60);
        s.draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Plays the replacement by scene to its arrival, waiting for its images as a window does.
void arrive(sdltest::OffscreenStage& s, std::unique_ptr<eng::Scene> scene) {
    eng::Scene* next = scene.get();
    s.stage().replaceScene(std::move(scene));
    playUntilRunning(s, next);
    ASSERT_EQ(s.stage().runningScene(), next);
    s.stage().runFrame(1.0f / 60);
    s.draw();
}

// A hub of plain red and a spa of rows of other colours, each the screen's size.
void writeHubAndSpa(sdltest::OffscreenStage& s) {
    s.writePng("hub.png", 768, 1024, [](int, int) { return kRed; });
    s.writePng("spa.png", 768, 1024, [](int x, int y) {
        return eng::Color4B{9, std::uint8_t(x + y), 60, 255};
    });
}

// A window keeps no image of a screen left: coming back, the screen's images decode again while the
// screen before it plays on, and show whole. Headless, where decoding stops the run, they are kept.
TEST(BackgroundDecoding, AWindowLetsTheImagesOfAScreenLeftGoAndDecodesThemAgainOnTheWayBack) {
    constexpr std::size_t kImageBytes = 768 * 1024 * 4;
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        sdltest::OffscreenStage s;
        if (window) s.game().decodeInBackground(2);
        writeHubAndSpa(s);
        showFirstScene(s, fullScreen({"hub.png"}));
        arrive(s, fullScreen({"spa.png"}));
        EXPECT_EQ(s.textures().bytes(), window ? kImageBytes : 2 * kImageBytes);
        s.source().takeUploads();
        arrive(s, fullScreen({"hub.png"}));
        EXPECT_EQ(s.source().takeUploads(), window ? 1 : 0) << "the hub's image uploaded again";
        EXPECT_TRUE(sdltest::near(s.at({384, 512}), kRed)) << sdltest::str(s.at({384, 512}));
        EXPECT_TRUE(s.warnings().empty());
    }
}

// A window's transition shows only its picture of the screen it leaves: that screen goes as soon as it
// is pictured, with the images only it held (those the incoming screen shares stay), and the picture's
// target goes when the transition ends. Headless both stay to the transition's end, and the target is
// kept for the next transition.
TEST(BackgroundDecoding, AWindowLetsTheScreenLeftGoOnceItsTransitionHasPicturedIt) {
    constexpr std::size_t kImageBytes = 768 * 1024 * 4, kSharedBytes = 64 * 64 * 4;
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "window" : "headless");
        sdltest::OffscreenStage s(false, window);
        if (window) s.game().decodeInBackground(2);
        writeHubAndSpa(s);
        s.writePng("shared.png", 64, 64, [](int, int) { return kGreen; });
        showFirstScene(s, fullScreen({"hub.png", "shared.png"}));
        auto transition = eng::moveInLeft(1.0f, fullScreen({"spa.png", "shared.png"}));
        eng::TransitionScene* t = transition.get();
        s.stage().replaceScene(std::move(transition));
        playUntilRunning(s, t);
        ASSERT_EQ(s.stage().runningScene(), t);
        for (int frame = 0; frame < 10; ++frame) {
            s.stage().runFrame(1.0f / 60);
            s.draw();
        }
        EXPECT_EQ(t->outgoing() == nullptr, window);
        EXPECT_EQ(s.textures().bytes(), (window ? 1 : 2) * kImageBytes + kSharedBytes);
        // A sixth of the way in: the hub's picture still shows on the right.
        EXPECT_TRUE(sdltest::near(s.at({700, 512}), kRed)) << sdltest::str(s.at({700, 512}));
        EXPECT_EQ(s.target().renderer().targetBytes(), kImageBytes) << "the hub's picture";
        for (Deadline d; d.ahead() && s.stage().runningScene() == t;) {
            s.stage().runFrame(1.0f / 60);
            s.draw();
        }
        ASSERT_NE(s.stage().runningScene(), t);
        EXPECT_EQ(s.target().renderer().targetBytes(), window ? 0 : kImageBytes);
        EXPECT_TRUE(sdltest::near(s.at({700, 512}), {9, std::uint8_t((700 + 511) % 256), 60, 255}))
            << sdltest::str(s.at({700, 512}));
        EXPECT_TRUE(sdltest::near(s.at({32, 32}), kGreen)) << sdltest::str(s.at({32, 32}));
        EXPECT_TRUE(s.warnings().empty());
    }
}

}  // namespace

// The hub names the images of the door pressed, and they decode while its frames leave time spare:
// the screen that opens finds every one of them decoded and only puts them on their textures. A file
// found damaged while decoded ahead is reported once, when the screen asks for it, and draws nothing;
// a missing one is reported as ever. Images asked ahead for a screen that does not open are let go.
TEST(BackgroundDecoding, AScreenWhoseImagesWereDecodedAheadFindsThemDecoded) {
    sdltest::OffscreenStage s;
    s.game().decodeInBackground(2);
    s.writePng("hub.png", 768, 1024, [](int, int) { return kRed; });
    // Four of the screen's size, the last green over the others.
    std::vector<std::string> spa;
    for (int i = 0; i < 4; ++i) {
        spa.push_back("spa_" + std::to_string(i) + ".png");
        s.writePng(spa.back(), 768, 1024, [i](int x, int y) {
            return i == 3 ? kGreen : eng::Color4B{std::uint8_t(x * 7 + y), std::uint8_t(y * 3), 9, 255};
        });
    }
    s.writePng("whole.png", 64, 64, [](int, int) { return kGreen; });
    std::ifstream whole(s.assets() / "whole.png", std::ios::binary);
    std::vector<unsigned char> cut{std::istreambuf_iterator<char>(whole), {}};
    cut.resize(cut.size() - 20);
    s.writeFile("cut.png", cut);
    showFirstScene(s, fullScreen({"hub.png"}));

    std::vector<std::string> named = spa;
    named.insert(named.end(), {"cut.png", "missing.png"});
    s.stage().prefetchImages(named);
    for (Deadline d; d.ahead() && s.source().prefetching();) {
        s.stage().runFrame(1.0f / 60);
        s.draw();
        EXPECT_FALSE(s.stage().isWaitingForImages()) << "the hub's frames waited for images asked ahead";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(s.source().prefetching());
    EXPECT_TRUE(s.warnings().empty()) << "reported before the screen asked";
    s.source().takeAsked();
    arrive(s, fullScreen(named));
    const eng::SdlTextures::Asked asked = s.source().takeAsked();
    EXPECT_EQ(asked.files, 6);
    EXPECT_EQ(asked.prefetched, 5) << "decoded when the screen asked for them";
    EXPECT_TRUE(sdltest::near(s.at({384, 512}), kGreen)) << sdltest::str(s.at({384, 512}));
    // The missing file is found so as the screen is made, the damage once its pixels are put on.
    ASSERT_EQ(s.warnings().size(), 2u);
    EXPECT_EQ(s.warnings()[0], "image not found: missing.png");
    EXPECT_EQ(s.warnings()[1].rfind("image broken: cut.png (", 0), 0u) << s.warnings()[1];
    const auto* broken = static_cast<eng::Sprite*>(s.stage().runningScene()->findByName("cut.png"));
    EXPECT_EQ(broken->contentSize(), (eng::Size{64, 64}));
    EXPECT_EQ(broken->texture()->handle, nullptr);

    // Named again, only the images named last are kept.
    s.writePng("other.png", 64, 64, [](int, int) { return kGreen; });
    s.stage().prefetchImages({"other.png"});
    s.stage().prefetchImages({"spa_0.png"});
    for (Deadline d; d.ahead() && s.source().prefetching();)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    s.source().takeAsked();
    s.textures().get("other.png");
    EXPECT_EQ(s.source().takeAsked().prefetched, 0) << "an image named before the last naming was kept";

    // Asked ahead for a door not taken: another screen opens, and they are gone.
    s.writePng("makeup.png", 768, 1024, [](int, int) { return kRed; });
    s.stage().prefetchImages({"makeup.png"});
    for (Deadline d; d.ahead() && s.source().prefetching();)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    arrive(s, fullScreen({"hub.png"}));
    s.source().takeAsked();
    arrive(s, fullScreen({"makeup.png"}));
    EXPECT_EQ(s.source().takeAsked().prefetched, 0);
    EXPECT_TRUE(sdltest::near(s.at({384, 512}), kRed)) << sdltest::str(s.at({384, 512}));
}

// Images decoded ahead go on their textures in the time frames leave spare, never in more than that
// time: the screen then opens with nothing to upload, and only its transition's outgoing scene is
// pictured in a call of its own, not in the transition's first frame.
TEST(BackgroundDecoding, ImagesDecodedAheadGoOnTheirTexturesInTheTimeFramesLeaveSpare) {
    sdltest::OffscreenStage s(false, true);
    s.game().decodeInBackground(2);
    s.writePng("hub.png", 768, 1024, [](int, int) { return kRed; });
    std::vector<std::string> spa;
    for (int i = 0; i < 3; ++i) {
        spa.push_back("ahead_" + std::to_string(i) + ".png");
        s.writePng(spa.back(), 256, 1024, [](int, int) { return kGreen; });
    }
    showFirstScene(s, fullScreen({"hub.png"}));
    s.stage().prefetchImages(spa);
    for (Deadline d; d.ahead() && s.source().prefetching();)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    s.source().takeUploads();
    s.stage().useSpareTime(0);
    EXPECT_EQ(s.source().takeUploads(), 0) << "uploaded with no time to spare";
    int uploaded = 0;
    for (Deadline d; d.ahead() && uploaded < 3;) {
        s.stage().runFrame(1.0f / 60);
        s.draw();
        uploaded += s.source().takeUploads();
        s.stage().useSpareTime(1.0);
        uploaded += s.source().takeUploads();
    }
    EXPECT_EQ(uploaded, 3);

    auto scene = fullScreen(spa);
    for (int i = 0; i < 3; ++i) scene->findByName(spa[std::size_t(i)])->setPosition({256.0f * float(i), 0});
    auto transition = eng::moveInLeft(1.0f, std::move(scene));
    eng::TransitionScene* t = transition.get();
    s.stage().replaceScene(std::move(transition));
    s.stage().runFrame(1.0f / 60);
    EXPECT_TRUE(s.stage().isWaitingForImages())
        << "the outgoing scene is pictured in the transition's first frame";
    EXPECT_TRUE(t->hasCapture());
    s.stage().runFrame(1.0f / 60);
    ASSERT_EQ(s.stage().runningScene(), t);
    EXPECT_EQ(s.source().takeUploads(), 0) << "uploaded as the screen opened";
    s.draw();
    EXPECT_TRUE(sdltest::near(s.at({700, 512}), kRed)) << sdltest::str(s.at({700, 512}));
    EXPECT_TRUE(s.warnings().empty());
}
