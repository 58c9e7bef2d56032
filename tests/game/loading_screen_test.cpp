/*
 * Plays the loading screen frame by frame and checks its animation, its handling of keys and
 * touches, and its handover to the main menu at ten seconds. Time is taken from the stage's frame
 * count, so the tests run to a moment on the screen's own clock and then read positions, scales,
 * turns and images off the named nodes. Most tests launch the whole game through GameRun; the
 * timeline test runs the bare scene in a harness, because it has to remove the handover before
 * time passes. Touch checks compare log lines with text built in the same format.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/input/keycode.h"
#include "engine/stage/view.h"
#include "game/screens/loading_screen.h"
#include "tests/game/game_run.h"
#include "tests/game/menu_player.h"

namespace {

// Counts from the stage's first frame at 60 frames a second, so it includes the frames that taps
// and drags take: 570 frames are 9.5 s.
double seconds(test::Harness& h) {
    return static_cast<double>(h.stage().frameCount()) / 60;
}

// Stops at the first frame that isn't earlier than t. It can't go back: for a moment already
// passed it runs no frame at all.
void advanceTo(test::Harness& h, double t) {
    while (seconds(h) < t) h.frames(1);
}

// The comparison is on whole strings, so the uneven spaces around the equals signs and the six
// decimals of %f are part of what is checked.
std::string touchLine(float x, float y) {
    char line[64];
    std::snprintf(line, sizeof line, "x= %f  y = %f", static_cast<double>(x), static_cast<double>(y));
    return line;
}

// The touch-up lines among everything logged.
std::vector<std::string> touchLines(test::Harness& h) {
    std::vector<std::string> lines;
    for (const std::string& line : h.logLines())
        if (line.rfind("x= ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(LoadingScreen, TheMainMenuReplacesItAtTenSecondsWhateverIsTapped) {
    test::GameRun run;
    const eng::Vec2 taps[] = {{384, 512}, {10, 10},   {760, 1010}, {384, 480},
                              {642, 175}, {135, 175}, {384, 800}};
    // The drags and taps use up frames too, so the loop watches the clock instead of counting
    // rounds; the index wraps, and the eighth round taps the first point again.
    for (int i = 0; seconds(run.harness()) < 9.5; ++i) {
        const eng::Vec2 p = taps[i % std::size(taps)];
        run->tap(p.x, p.y);
        run->drag(p, {p.x + 40, p.y - 30}, 3);
        run->advance(0.25);
    }
    advanceTo(run.harness(), 9.9);
    EXPECT_EQ(test::runningScreen(run.harness()), "Loading_Screen");
    advanceTo(run.harness(), 10.1);
    EXPECT_EQ(test::runningScreen(run.harness()), "HelloWorld");
    EXPECT_EQ(run->find("loading_bar"), nullptr);
}

TEST(LoadingScreen, TheLoadingBarStaysInvisibleForThreeSecondsThenGrowsToFullSize) {
    test::GameRun run;
    eng::Node* bar = run->find("loading_bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->position(), (eng::Vec2{384, 480}));
    // Ends just short of three seconds, because the bar may start to grow at three. The scale has
    // to be exactly 0 in each frame on the way, not just small.
    while (seconds(run.harness()) < 2.99) {
        ASSERT_EQ(bar->scaleX(), 0) << "at " << seconds(run.harness()) << " s";
        ASSERT_EQ(bar->scaleY(), 0);
        EXPECT_EQ(bar->boundingBox().size, (eng::Size{0, 0}));
        run->frames(1);
    }
    // 4.5 s is halfway between three and six seconds, so a steady growth gives a scale of about
    // 0.5; the wide bounds leave room for the exact start and end.
    advanceTo(run.harness(), 4.5);
    EXPECT_GT(bar->scaleX(), 0.3f);
    EXPECT_LT(bar->scaleX(), 0.7f);
    advanceTo(run.harness(), 6.1);
    EXPECT_EQ(bar->scaleX(), 1.0f);
    EXPECT_EQ(bar->scaleY(), 1.0f);
}

TEST(LoadingScreen, BirdsReEnterFromTheirReturnPoints) {
    // The times are in seconds. A bird's way back in starts at back, which isn't its start: bird_1
    // sets out from x = -30 but returns at x = -210.
    struct Bird {
        const char* name;
        eng::Vec2 start, far;
        double flight;
        eng::Vec2 back;
    } birds[] = {
        {"bird_1", {-30, 650.772f}, {770, 940}, 5.0, {-210, 650}},
        {"bird_2", {-120, 700.772f}, {770, 740}, 5.5, {-30, 650}},
        {"bird_3", {-210, 500.772f}, {770, 840}, 6.0, {-120, 650}},
    };
    for (const Bird& b : birds) {
        SCOPED_TRACE(b.name);
        test::GameRun run;
        eng::Node* bird = run->find(b.name);
        ASSERT_NE(bird, nullptr);
        EXPECT_EQ(bird->position(), b.start);

        // One frame's flight is under 3 points.
        advanceTo(run.harness(), b.flight + 0.1);
        EXPECT_NEAR(bird->position().x, b.back.x, 3);
        EXPECT_NEAR(bird->position().y, b.back.y, 3);
        EXPECT_TRUE(bird->isVisible());

        // Halfway through the second flight the bird is halfway from its return point to the far point.
        advanceTo(run.harness(), b.flight + 0.1 + b.flight / 2);
        EXPECT_NEAR(bird->position().x, (b.back.x + b.far.x) / 2, 3);
        EXPECT_NEAR(bird->position().y, (b.back.y + b.far.y) / 2, 3);
    }
}

// The landscape's timeline, read off the screen at chosen moments. The wait for the main menu is taken
// away so that the clouds' first return (after 12 s) can be seen too.
TEST(LoadingScreen, TheLandscapeFollowsItsTimeline) {
    enum What { X, Y, Turn, AnchorY, Shown, Image };
    // Image rows are compared by image and their value is ignored; in Shown rows a value of 0
    // means hidden and anything else visible.
    struct Row {
        double at;
        const char* node;
        What what;
        float value;
        const char* image = nullptr;
    };
    const Row rows[] = {
        {0, "tree_1", AnchorY, 0},
        {0, "tree_2", AnchorY, 0},
        {0, "tree_3", AnchorY, 0},
        {0.3, "bird_1", Image, 0, "Bird-2.png"},
        {0.3, "bird_3", Image, 0, "Bird-2.png"},
        {0.5, "tree_1", Turn, -1},
        {0.5, "tree_2", Turn, 1},
        {0.6, "boy", Image, 0, "boy2.png"},
        {0.9, "bird_2", Image, 0, "Bird-5.png"},
        {1, "tree_1", Turn, -2},
        {1, "tree_2", Turn, 2},
        {1, "tree_3", Turn, -2},
        {1, "badge", Turn, 5},
        {1, "boy", X, 721.2875f},
        {1.1, "bird_1", Image, 0, "Bird-1.png"},
        {1.5, "tree_1", Turn, 0},
        {2, "tree_1", Turn, 2},
        {2, "tree_2", Turn, -2},
        {2, "tree_3", Turn, 2},
        {2, "badge", Turn, -5},
        {2, "badge", Y, 1500},
        {2, "girl", X, -200},
        {2, "boy", X, 642.575f},
        {2, "boy", Y, 175.553f},
        {3, "badge", Y, 1150},
        {3, "badge", X, 384},
        {3, "girl", X, -32.293f},
        {3, "cloud_3", X, 700},
        {4, "badge", Y, 800},
        {4, "girl", X, 135.414f},
        {4, "girl", Y, 175.553f},
        {4.6, "boy", Image, 0, "boy10.png"},
        {4.6, "girl", Image, 0, "girl10.png"},
        {5.1, "boy", Image, 0, "boy1.png"},
        {5.1, "girl", Image, 0, "girl1.png"},
        {6, "cloud_1", X, 400},
        {6, "cloud_1", Y, 680},
        {6, "cloud_2", X, 233},
        {6, "cloud_2", Y, 830},
        {6, "cloud_3", Y, 950},
        {11.5, "cloud_1", X, -150},
        {11.5, "cloud_2", X, 798.5833f},
        {12.05, "cloud_1", Shown, 0},
        {12.05, "cloud_2", Shown, 0},
        {12.2, "cloud_1", Shown, 1},
        {13.3, "cloud_1", X, 880},
        {13.3, "cloud_2", X, -260.6f},
        {13.3, "cloud_3", X, 880},
        {13.3, "cloud_3", Y, 950},
    };
    test::Harness h;
    h.run(Loading_Screen::createScene());
    // This has to come before the first advance. The rows go on to 13.3 s, and a handover at ten
    // seconds would take away the nodes they name.
    h.scene()->children().front()->unschedule("Replace_scene");
    // The rows must stay sorted by time, as the clock can't be turned back; a row placed too late
    // would be read at the moment of the row before it.
    for (const Row& row : rows) {
        // The small allowance keeps a rounding error in frames / 60 from costing an extra frame
        // when a row's moment falls exactly on a frame.
        advanceTo(h, row.at - 1e-6);
        const std::string where = std::string(row.node) + " at " + std::to_string(row.at) + " s";
        const eng::Node* node = h.find(row.node);
        ASSERT_NE(node, nullptr) << where;
        switch (row.what) {
            case X:
                EXPECT_NEAR(node->position().x, row.value, 0.01) << where;
                break;
            case Y:
                EXPECT_NEAR(node->position().y, row.value, 0.01) << where;
                break;
            case Turn:
                EXPECT_NEAR(node->rotation(), row.value, 0.01) << where;
                break;
            case AnchorY:
                EXPECT_EQ(node->anchorPoint(), (eng::Vec2{0.5f, row.value})) << where;
                break;
            case Shown:
                EXPECT_EQ(node->isVisible(), row.value != 0) << where;
                break;
            case Image:
                // The cast is unchecked, so an Image row may name sprites only.
                EXPECT_EQ(static_cast<const eng::Sprite*>(node)->file(), row.image) << where;
                break;
        }
    }
}

TEST(LoadingScreen, TheBackKeyAsksForTheExitDialogAndChangesNothingElse) {
    test::GameRun run;
    run->advance(2);
    eng::Scene* scene = run->scene();
    // Clears what the launch and the first two seconds recorded, so that the checks below see the
    // effects of the key alone.
    run->clearTrace();
    run->audio().clear();
    run->host().clear();

    run->pressBack();
    EXPECT_EQ(run->hostCalls(), std::vector<std::string>{"extiDialog ()V"});
    EXPECT_TRUE(run->logged("You pressed back button"));
    EXPECT_EQ(run->scene(), scene);
    EXPECT_FALSE(run->stage().hasPendingReplacement());
    EXPECT_TRUE(run->audio().calls().empty());
    for (const auto& e : run->trace()) EXPECT_NE(e.kind, "store") << e.text;

    // The wait for the main menu goes on unchanged.
    advanceTo(run.harness(), 9.9);
    EXPECT_EQ(run->scene(), scene);
    advanceTo(run.harness(), 10.1);
    EXPECT_EQ(test::runningScreen(run.harness()), "HelloWorld");
}

TEST(LoadingScreen, KeysOtherThanBackDoNothing) {
    test::GameRun run;
    run->clearTrace();
    run->host().clear();
    for (eng::KeyCode key :
         {eng::KeyCode::Menu, eng::KeyCode::Enter, eng::KeyCode::Space, eng::KeyCode::Other}) {
        run->stage().keyReleased(key);
        run->frames(1);
    }
    EXPECT_TRUE(run->hostCalls().empty());
    EXPECT_FALSE(run->logged("You pressed back button"));
}

TEST(LoadingScreen, TouchUpLogsTheCanvasPoint) {
    test::GameRun run;
    run->clearTrace();
    run->tap(100, 200);
    run->drag({300.5f, 700.25f}, {420.75f, 610.5f}, 4);
    // The drag gives one line, with the point where it ends; neither its start nor the points
    // between are logged.
    EXPECT_EQ(touchLines(run.harness()),
              (std::vector<std::string>{touchLine(100, 200), touchLine(420.75f, 610.5f)}));
}

TEST(LoadingScreen, TouchesFromTheWindowAreLoggedInCanvasUnits) {
    // Window pixels count down from the top, canvas units up from the bottom. In the 1536 x 2048
    // window, pixel (200, 48) gives x = 200 * 768 / 1536 = 100 and y = 1024 - 48 * 1024 / 2048 =
    // 1000.
    struct Case {
        eng::Size window;
        eng::Vec2 pixel;
        eng::Vec2 canvas;
    } cases[] = {
        {{768, 1024}, {100, 24}, {100, 1000}},
        {{1536, 2048}, {200, 48}, {100, 1000}},
        {{1080, 1920}, {540, 960}, {384, 512}},  // another aspect ratio: each axis stretched on its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width);
        test::GameRun run({.launch = false});
        // The view is set before the launch, which keeps a view it finds; set afterwards, it would
        // miss the design resolution the launch gives it.
        run->stage().setView(std::make_unique<eng::View>("quillora", c.window));
        run.launch();
        run->clearTrace();
        run->stage().touchInView(eng::TouchPhase::Down, c.pixel);
        run->stage().touchInView(eng::TouchPhase::Up, c.pixel);
        run->frames(1);
        EXPECT_EQ(touchLines(run.harness()), std::vector<std::string>{touchLine(c.canvas.x, c.canvas.y)});
    }
}

}  // namespace
