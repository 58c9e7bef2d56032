// The window on a wide monitor (a virtual X server of 1920 × 1080, no window manager): full screen
// covers the monitor with the canvas letterboxed at 3:4 in its middle, a click on the play button
// where it is drawn presses it, and full screen off gives the window back; a wide window letterboxes
// its canvas too.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "child_process.h"
#include "run_program.h"
#include "window_checks.h"

namespace fs = std::filesystem;
using childprocess::Background;
using childprocess::findProgram;
using childprocess::VirtualDisplay;
using desktoptest::eventually;
using desktoptest::findWindow;
using desktoptest::output;
using desktoptest::readFile;
using desktoptest::TempDir;
using desktoptest::traceLine;
using desktoptest::traceLines;
using desktoptest::WindowGeometry;
using desktoptest::windowGeometry;

namespace {

// The first non-black column of a row of the screen from the left, and the last one.
std::pair<int, int> drawnColumns(const fs::path& screenshot, int row) {
    SDL_Surface* loaded = IMG_Load(screenshot.c_str());
    if (!loaded) return {-1, -1};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {-1, -1};
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch;
    auto black = [&](int x) { return pixels[x * 4] < 8 && pixels[x * 4 + 1] < 8 && pixels[x * 4 + 2] < 8; };
    int first = 0, last = rgba->w - 1;
    while (first < rgba->w && black(first)) ++first;
    while (last >= 0 && black(last)) --last;
    SDL_FreeSurface(rgba);
    return {first, last};
}

class WideMonitor : public testing::Test {
  protected:
    void SetUp() override {
        const std::string xvfb = findProgram("Xvfb");
        if (xvfb.empty()) GTEST_SKIP() << "Xvfb not found on PATH (apt-get install xvfb)";
        ASSERT_FALSE(findProgram("xdotool").empty()) << "xdotool is needed (apt-get install xdotool)";
        ASSERT_FALSE(findProgram("import").empty()) << "imagemagick is needed (apt-get install imagemagick)";
        server = std::make_unique<VirtualDisplay>(xvfb, (dir / "xvfb.log").string(), "1920x1080x24");
        ASSERT_FALSE(server->name().empty()) << readFile(dir / "xvfb.log");
        x = "DISPLAY=" + server->name() + " ";
        game = std::make_unique<Background>(
            std::vector<std::string>{QUILLORA_BINARY, "--screen", "menu", "--trace", trace.string(),
                                     "--data-dir", dir.path().string()},
            std::vector<std::string>{"DISPLAY=" + server->name(), "SDL_AUDIODRIVER=dummy",
                                     "ASAN_OPTIONS=detect_leaks=0"},
            (dir / "quillora.log").string());
        window = findWindow(server->name(), *game);
        ASSERT_FALSE(window.empty()) << readFile(dir / "quillora.log");
        ASSERT_TRUE(eventually([&] { return !traceLine(trace, "the window is up").empty(); }));
    }

    WindowGeometry geometry() const { return windowGeometry(server->name(), window); }

    // Clicks at a point of the window until a touch there is traced, and gives the canvas point
    // traced for it.
    std::string click(int wx, int wy) {
        const std::size_t before = traceLines(trace, "touch down").size();
        output(x + "xdotool mousemove --window " + window + " " + std::to_string(wx) + " " +
               std::to_string(wy) + " click 1");
        if (!eventually([&] { return traceLines(trace, "touch up").size() > before; })) return {};
        const std::string line = traceLines(trace, "touch down").back();
        return line.substr(line.find("touch down"), line.rfind('"') - line.find("touch down"));
    }

    TempDir dir;
    fs::path trace = dir / "t.jsonl";
    std::unique_ptr<VirtualDisplay> server;
    std::unique_ptr<Background> game;
    std::string x, window;
};

TEST_F(WideMonitor, FullScreenLetterboxesTheCanvasAndAClickOnThePlayButtonPressesIt) {
    const WindowGeometry windowed = geometry();
    ASSERT_EQ(windowed.width * 4, windowed.height * 3) << windowed;
    output(x + "xdotool key --window " + window + " F11");
    ASSERT_TRUE(eventually([&] { return geometry() == WindowGeometry{0, 0, 1920, 1080}; })) << geometry();

    // 810 × 1080 in the middle of the monitor: columns 555 to 1364, black bars on both sides.
    const fs::path screen = dir / "screen.png";
    ASSERT_TRUE(eventually([&] {
        output(x + "import -window root " + screen.string());
        return drawnColumns(screen, 540) == std::make_pair(555, 1364);
    })) << "drawn from column "
        << drawnColumns(screen, 540).first << " to " << drawnColumns(screen, 540).second;
    for (int row : {0, 300, 1079}) {
        const auto [first, last] = drawnColumns(screen, row);
        EXPECT_GE(first, 554) << "row " << row;
        EXPECT_LE(last, 1365) << "row " << row;
    }

    // The play button is drawn at canvas (384, 200): monitor pixel (555 + 384 · 810/768, 824 · 1080/1024).
    // The menu takes touches after its first second; a click before that is traced and ignored.
    std::string touched;
    ASSERT_TRUE(eventually([&] {
        touched = click(960, 869);
        return !traceLines(trace, "level_screen").empty();
    })) << touched
        << "\n"
        << readFile(dir / "quillora.log");
    float cx = 0, cy = 0;
    ASSERT_EQ(std::sscanf(touched.c_str(), "touch down %f %f", &cx, &cy), 2) << touched;
    EXPECT_NEAR(cx, 384, 1.5);
    EXPECT_NEAR(cy, 200, 1.5);
    EXPECT_FALSE(traceLines(trace, "playEffect play_btn.mp3").empty());

    // Full screen off: the window as it was, its canvas filling it again.
    output(x + "xdotool key --window " + window + " F11");
    ASSERT_TRUE(eventually([&] { return geometry() == windowed; })) << geometry() << " and not " << windowed;
    ASSERT_EQ(
        std::sscanf(click(windowed.width / 2, windowed.height / 4).c_str(), "touch down %f %f", &cx, &cy), 2);
    EXPECT_NEAR(cx, 384, 1.5);
    EXPECT_NEAR(cy, 768, 2);
    EXPECT_EQ(game->stop(), 0) << readFile(dir / "quillora.log");
}

TEST_F(WideMonitor, AWideWindowLetterboxesItsCanvasAndTouchesFollowIt) {
    output(x + "xdotool windowsize --sync " + window + " 1200 600");
    ASSERT_TRUE(eventually([&] { return geometry().width == 1200 && geometry().height == 600; }))
        << geometry();
    // The canvas is 450 × 600 from column 375: its centre, and a point on the bar beside it.
    float cx = 0, cy = 0;
    ASSERT_EQ(std::sscanf(click(600, 300).c_str(), "touch down %f %f", &cx, &cy), 2);
    EXPECT_NEAR(cx, 384, 1.5);
    EXPECT_NEAR(cy, 512, 1.5);
    ASSERT_EQ(std::sscanf(click(100, 300).c_str(), "touch down %f %f", &cx, &cy), 2);
    EXPECT_LT(cx, 0) << "the bar is beside the canvas";
    EXPECT_EQ(game->stop(), 0) << readFile(dir / "quillora.log");
}

}  // namespace
