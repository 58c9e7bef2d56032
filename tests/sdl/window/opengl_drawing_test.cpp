// The engine's drawing on an OpenGL window (Mesa under a virtual X server) equals the image files and
// plain SDL, as on the software surface.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "drawing_match.h"
#include "engine/platform/sdl/sdl_system.h"

extern char** environ;

// Mesa's GL driver is unloaded before the leak check runs, so its own allocations would show as leaks
// of an unknown module that no suppression can name; memory errors are still caught in this program.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace fs = std::filesystem;

namespace {

std::string findProgram(const std::string& name) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string dir; std::getline(path, dir, ':');)
        if (fs::exists(fs::path(dir) / name)) return (fs::path(dir) / name).string();
    return {};
}

// A virtual X server for the life of the object. It picks a free display itself and writes its number
// into a pipe, so parallel runs never collide.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::string& xvfb) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{xvfb, "-displayfd",   fd,          "-screen",
                                      "0",  "1024x1280x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number_ += c;
        close(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string name() const { return number_.empty() ? std::string() : ":" + number_; }

  private:
    pid_t pid_ = 0;
    std::string number_;
};

// A 768 × 1024 window with SDL's OpenGL renderer on the virtual display.
class GlWindow {
  public:
    explicit GlWindow(const std::string& display) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_ = SDL_CreateWindow("drawing check", 0, 0, 768, 1024, SDL_WINDOW_OPENGL);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    }
    ~GlWindow() {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Renderer* renderer() const { return renderer_; }
    std::string driver() const {
        SDL_RendererInfo info{};
        return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
    }
    bool exactSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return w == 768 && h == 1024;
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST(OpenGlWindow, BackgroundsAndSpritesDrawAsTheFilesAndPlainSdl) {
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty())
        GTEST_SKIP() << "Xvfb not found on PATH (apt-get install xvfb); the OpenGL check is skipped";
    VirtualDisplay display(xvfb);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    eng::SdlSystem sdl;
    GlWindow window(display.name());
    ASSERT_NE(window.renderer(), nullptr) << SDL_GetError();
    ASSERT_EQ(window.driver(), "opengl");
    ASSERT_TRUE(window.exactSize()) << "the window must be 768 x 1024 for an exact fit";
    EXPECT_GE(sdltest::expectBackgroundsMatchTheirFiles(window.renderer()).size(), 3u);
    sdltest::expectSpritesMatchPlainSdl(window.renderer());
}

}  // namespace
