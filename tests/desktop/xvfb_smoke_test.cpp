// The real window under a virtual X server: a real pointer click reaches the stage as a touch at the
// right canvas point, Escape reaches it as the back key, and the screen shows something.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>

#include "child_process.h"
#include "run_program.h"
#include "window_checks.h"

namespace fs = std::filesystem;
using childprocess::Background;
using childprocess::findProgram;
using childprocess::VirtualDisplay;
using desktoptest::eventually;
using desktoptest::findWindow;
using desktoptest::lines;
using desktoptest::output;
using desktoptest::readFile;
using desktoptest::TempDir;
using desktoptest::traceLine;
using desktoptest::traceLines;
using desktoptest::WindowGeometry;
using desktoptest::windowGeometry;

namespace {

// How many colours a PNG's pixels have; 0 when it cannot be read.
std::size_t distinctColours(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        colours.insert(row, row + rgba->w);
    }
    SDL_FreeSurface(rgba);
    return colours.size();
}

// The canvas point of a traced "touch down X Y" line.
bool touchPoint(const std::string& line, float& x, float& y) {
    const auto at = line.find("touch down");
    return at != std::string::npos && std::sscanf(line.c_str() + at, "touch down %f %f", &x, &y) == 2;
}

// Each test on a virtual X server of its own, logging into the test's folder; without Xvfb the window
// tests are skipped.
class XvfbSmoke : public testing::Test {
  protected:
    void SetUp() override {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty())
            GTEST_SKIP() << "Xvfb not found on PATH (apt-get install xvfb); the window smoke test is skipped";
        server = std::make_unique<VirtualDisplay>(xvfb, (dir / "xvfb.log").string());
        ASSERT_FALSE(server->name().empty()) << "Xvfb did not start:\n" << readFile(dir / "xvfb.log");
    }

    TempDir dir;
    std::unique_ptr<VirtualDisplay> server;
};

TEST_F(XvfbSmoke, ClickAndEscapeReachTheStageAndTheWindowShowsTheDemo) {
    ASSERT_FALSE(findProgram("xdotool").empty()) << "xdotool is needed (apt-get install xdotool)";
    ASSERT_FALSE(findProgram("import").empty()) << "imagemagick is needed (apt-get install imagemagick)";

    const std::string display = server->name();

    const fs::path trace = dir / "t.jsonl";
    // Mesa's GL driver is unloaded before the leak check runs, so its own allocations show up as leaks
    // of an unknown module that no suppression can name; memory errors are still caught in this run.
    Background game({QUILLORA_BINARY, "--engine-demo", "--trace", trace.string(), "--data-dir",
                     dir.path().string(), "--dump", (dir / "end.json").string()},
                    {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                    dir / "quillora.log");
    const std::string x = "DISPLAY=" + display + " ";
    const std::string window = findWindow(display, game);
    ASSERT_FALSE(window.empty()) << "no window appeared:\n" << readFile(dir / "quillora.log");
    ASSERT_TRUE(eventually([&] { return !traceLine(trace, "the window is up").empty(); })) << readFile(trace);

    const WindowGeometry geometry = windowGeometry(display, window);
    const int width = geometry.width, height = geometry.height;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    EXPECT_EQ(width * 4, height * 3) << "a 3:4 window";

    // A quarter down the middle of the window is canvas (384, 768).
    output(x + "xdotool mousemove --window " + window + " " + std::to_string(width / 2) + " " +
           std::to_string(height / 4) + " click 1");
    ASSERT_TRUE(eventually([&] { return !traceLine(trace, "touch up").empty(); })) << readFile(trace);
    const std::string down = traceLine(trace, "touch down");
    float cx = 0, cy = 0;
    ASSERT_TRUE(touchPoint(down, cx, cy)) << down;
    EXPECT_NEAR(cx, 384, 768.0 / width + 0.5);
    EXPECT_NEAR(cy, 768, 1024.0 / height + 0.5);
    EXPECT_TRUE(eventually([&] { return !traceLine(trace, "demo touch").empty(); }));

    output(x + "xdotool key --window " + window + " Escape");
    EXPECT_TRUE(eventually([&] { return !traceLine(trace, "demo back key").empty(); })) << readFile(trace);
    EXPECT_FALSE(traceLine(trace, "key back").empty());

    const fs::path shot = dir / "screen.png";
    output(x + "import -window root " + shot.string());
    const std::string colours = output("identify -format %k " + shot.string());
    // The bare X root is one colour; the demo adds at least its background and its translucent band.
    EXPECT_GE(std::atoi(colours.c_str()), 3) << "the screen looks blank: " << colours << " colours";

    // Resized, the canvas still fills the window exactly: a quarter down the middle is the same point.
    output(x + "xdotool windowsize --sync " + window + " 600 800");
    output(x + "xdotool mousemove --window " + window + " 300 200 click 1");
    ASSERT_TRUE(eventually([&] { return traceLines(trace, "touch up").size() == 2; })) << readFile(trace);
    ASSERT_TRUE(touchPoint(traceLines(trace, "touch down").back(), cx, cy));
    EXPECT_NEAR(cx, 384, 2);
    EXPECT_NEAR(cy, 768, 2);

    EXPECT_EQ(game.stop(), 0) << readFile(dir / "quillora.log");
    EXPECT_NE(readFile(dir / "end.json").find("demo_layer"), std::string::npos)
        << "--dump when the window closed";
}

// A session played in the window, at real frame times, replays headless to the same trace: only the
// lines that a window alone writes differ.
TEST_F(XvfbSmoke, AWindowSessionRecordedReplaysHeadlessToTheSameTrace) {
    ASSERT_FALSE(findProgram("xdotool").empty()) << "xdotool is needed (apt-get install xdotool)";
    const fs::path trace = dir / "window.jsonl", recording = dir / "session.txt";
    Background game({QUILLORA_BINARY, "--trace", trace.string(), "--data-dir", dir.path().string(),
                     "--record", recording.string()},
                    {"DISPLAY=" + server->name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                    dir / "quillora.log");
    const std::string window = findWindow(server->name(), game);
    ASSERT_FALSE(window.empty()) << "no window appeared:\n" << readFile(dir / "quillora.log");
    // The main menu follows the loading screen's 10 s; then its play button (canvas (384, 200)), and
    // the hub's back key a moment later.
    ASSERT_TRUE(eventually([&] { return !traceLine(trace, "replace HelloWorld").empty(); }));
    const std::string x = "DISPLAY=" + server->name() + " ";
    const WindowGeometry geometry = windowGeometry(server->name(), window);
    const int width = geometry.width, height = geometry.height;
    output(x + "xdotool mousemove --window " + window + " " + std::to_string(width / 2) + " " +
           std::to_string(height * 824 / 1024) + " click 1");
    ASSERT_TRUE(eventually([&] { return !traceLine(trace, "arrive level_screen").empty(); }))
        << readFile(trace);
    output(x + "xdotool key --window " + window + " Escape");
    ASSERT_TRUE(eventually([&] { return traceLines(trace, "HelloWorld").size() >= 2; }));
    EXPECT_EQ(game.stop(), 0) << readFile(dir / "quillora.log");

    const fs::path replayed = dir / "replayed.jsonl";
    const auto replay = desktoptest::runQuillora(
        {"--headless", "--script", recording.string(), "--trace", replayed.string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    std::vector<std::string> want;
    for (const std::string& l : lines(readFile(trace)))
        if (l.find("the window is up") == std::string::npos) want.push_back(l);
    EXPECT_EQ(lines(readFile(replayed)), want) << readFile(recording).substr(0, 2000);
    EXPECT_NE(readFile(recording).find("\ndt "), std::string::npos) << "real frame times were kept";
}

// F12 and Ctrl+S save a picture of the canvas in the pictures folder the desktop names, say where,
// and play the camera sound from the asset build.
TEST_F(XvfbSmoke, F12AndCtrlSSaveAPictureInThePicturesFolder) {
    ASSERT_FALSE(findProgram("xdotool").empty()) << "xdotool is needed (apt-get install xdotool)";
    fs::create_directories(dir / "config");
    dir.write("config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/My Pictures\"\n");
    const fs::path trace = dir / "t.jsonl", pictures = dir / "My Pictures";
    Background game({QUILLORA_BINARY, "--trace", trace.string(), "--data-dir", dir.path().string()},
                    {"DISPLAY=" + server->name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                     "HOME=" + dir.path().string(), "XDG_CONFIG_HOME=" + (dir / "config").string()},
                    dir / "quillora.log");
    const std::string window = findWindow(server->name(), game);
    ASSERT_FALSE(window.empty()) << "no window appeared:\n" << readFile(dir / "quillora.log");
    ASSERT_TRUE(eventually([&] { return !traceLine(trace, "the window is up").empty(); }));
    // F12 may come before the loading screen's images are in (on a loaded machine it does): the
    // picture then waits for the first frame the window shows.
    const std::string x = "DISPLAY=" + server->name() + " xdotool key --window " + window + " ";
    output(x + "F12");
    ASSERT_TRUE(eventually([&] { return traceLines(trace, "the picture is saved as").size() == 1; }))
        << readFile(dir / "quillora.log");
    output(x + "ctrl+s");
    ASSERT_TRUE(eventually([&] { return traceLines(trace, "the picture is saved as").size() == 2; }))
        << readFile(dir / "quillora.log");
    EXPECT_EQ(traceLines(trace, "playEffect camera.mp3").size(), 2u);
    EXPECT_EQ(traceLines(trace, "camera.mp3").size(), 2u) << "no warning about the sound";
    EXPECT_EQ(game.stop(), 0);

    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(pictures)) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 2u);
    for (const fs::path& p : saved) {
        EXPECT_EQ(p.filename().string().rfind("Quillora ", 0), 0u) << p;
        EXPECT_EQ(p.extension(), ".png");
        EXPECT_NE(readFile(dir / "quillora.log").find(p.string()), std::string::npos) << "says where";
        // The loading screen, drawn: a picture of many colours, not a blank.
        EXPECT_GT(distinctColours(p), 1000u) << p;
    }
}

// --demo plays the built-in visit in the window at real speed: the loading screen's ten seconds pass,
// then the visit's own finger opens the language popup. It plays on a saved game of its own, so the
// player's (in the user's data folder) is neither made nor changed.
TEST_F(XvfbSmoke, DemoPlaysTheVisitInTheWindowAtRealSpeedOnASavedGameOfItsOwn) {
    const fs::path trace = dir / "t.jsonl", home = dir / "home";
    Background game({QUILLORA_BINARY, "--demo", "--trace", trace.string()},
                    {"DISPLAY=" + server->name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                     "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string()},
                    dir / "quillora.log");
    ASSERT_FALSE(findWindow(server->name(), game).empty()) << readFile(dir / "quillora.log");
    // The window's clock steps one frame at a time, so on a loaded machine the loading screen's ten
    // seconds take longer than ten seconds of the wall's.
    ASSERT_TRUE(eventually([&] { return !traceLine(trace, "touch down 80.00 170.00").empty(); }, 1200))
        << readFile(dir / "quillora.log");
    EXPECT_FALSE(traceLine(trace, "replace HelloWorld").empty());
    EXPECT_EQ(game.stop(), 0) << readFile(dir / "quillora.log");
    EXPECT_EQ(readFile(dir / "quillora.log").find("shot lines are skipped"), std::string::npos);
    std::error_code ec;
    for (auto entry = fs::recursive_directory_iterator(home, ec); !ec && entry != fs::end(entry);
         entry.increment(ec))
        EXPECT_EQ(entry->path().filename().string().find("quillora.db"), std::string::npos) << entry->path();
}

}  // namespace

// A script played in the window runs frame by frame as the headless run does, only paced to the clock
// and shown: the two traces are the same but for the window's own line, and a shot line is skipped
// with a note instead of failing the run.
TEST_F(XvfbSmoke, AScriptPlaysInTheWindowAsItDoesHeadless) {
    const fs::path look = dir / "look.png";
    dir.write("s.txt", "tap 384 768\nwait 0.3\nshot " + look.string() + "\nkey back\nwait 0.2\n");
    const fs::path inWindow = dir / "window.jsonl", headless = dir / "headless.jsonl";
    const auto window = desktoptest::runQuillora(
        {"--engine-demo", "--script", (dir / "s.txt").string(), "--trace", inWindow.string(), "--data-dir",
         (dir / "window-store").string()},
        {}, {"DISPLAY=" + server->name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(window.exitCode, 0) << window.err;
    EXPECT_NE(window.err.find("shot lines are skipped"), std::string::npos) << window.err;
    EXPECT_FALSE(fs::exists(look));
    const auto plain = desktoptest::runQuillora({"--headless", "--engine-demo", "--script",
                                                 (dir / "s.txt").string(), "--trace", headless.string(),
                                                 "--data-dir", (dir / "headless-store").string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_TRUE(fs::exists(look)) << "headless takes the shot";

    std::vector<std::string> shown;
    bool windowUp = false;
    for (const std::string& l : lines(readFile(inWindow))) {
        if (l.find("the window is up") != std::string::npos)
            windowUp = true;
        else
            shown.push_back(l);
    }
    EXPECT_TRUE(windowUp) << "played in the window";
    EXPECT_FALSE(traceLine(inWindow, "demo touch").empty());
    EXPECT_FALSE(traceLine(inWindow, "demo back key").empty());
    EXPECT_EQ(shown, lines(readFile(headless)));
}

// In the window the menu and then its language popup wait for their images with the last picture up;
// the game's clock waits with them, so the scripted session's trace is still the headless one.
TEST_F(XvfbSmoke, APopupOpenedInTheWindowWaitsForItsImagesAndPlaysAsHeadless) {
    // The menu takes touches after its first second; its language button opens the popup (a click).
    dir.write("popup.txt", "wait 1.5\ntap 80 170\nwait 1\n");
    dir.write("menu.txt", "wait 2.5\n");
    const std::vector<std::string> display{"DISPLAY=" + server->name(), "SDL_AUDIODRIVER=dummy",
                                           "ASAN_OPTIONS=detect_leaks=0"};
    // Each run on a fresh store, so each starts as a first launch does.
    auto freshStore = [&](const std::string& name) {
        fs::create_directories(dir / name);
        return (dir / name).string();
    };
    auto waitsInWindow = [&](const std::string& script, const fs::path& trace) {
        const auto run =
            desktoptest::runQuillora({"--screen", "menu", "--stats", "--script", (dir / script).string(),
                                      "--trace", trace.string(), "--data-dir", freshStore(script + "-store")},
                                     {}, display);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::smatch waits;
        if (!std::regex_search(run.err, waits,
                               std::regex(R"(waits for images, the last picture up: (\d+))"))) {
            ADD_FAILURE() << run.err;
            return -1;
        }
        return std::stoi(waits[1]);
    };
    const fs::path inWindow = dir / "window.jsonl", headless = dir / "headless.jsonl";
    const int menuAlone = waitsInWindow("menu.txt", dir / "menu.jsonl");
    EXPECT_GE(menuAlone, 1) << "the first screen waits too";
    EXPECT_EQ(waitsInWindow("popup.txt", inWindow), menuAlone + 1) << "the popup waits once";
    EXPECT_FALSE(traceLine(inWindow, "playEffect click.mp3").empty()) << readFile(inWindow);

    const auto plain =
        desktoptest::runQuillora({"--headless", "--screen", "menu", "--script", (dir / "popup.txt").string(),
                                  "--trace", headless.string(), "--data-dir", freshStore("headless-store")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    std::vector<std::string> shown;
    for (const std::string& l : lines(readFile(inWindow)))
        if (l.find("the window is up") == std::string::npos) shown.push_back(l);
    EXPECT_EQ(shown, lines(readFile(headless)));
}
