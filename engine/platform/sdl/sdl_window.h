#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/platform/sdl/sdl_events.h"
#include "engine/platform/sdl/sdl_renderer.h"

struct SDL_Window;

namespace eng {

class Stage;

// The desktop window: 3:4, fitting the screen, resizable, the canvas letterboxed in it at any size,
// with its own renderer (accelerated where available, software otherwise). A phone's window stretches
// the canvas over its whole screen.
class SdlWindow {
  public:
    // Null (after an error log line) when no window can be opened, also when no display can be reached
    // and SDL would fall back to a video driver that shows nothing.
    static std::unique_ptr<SdlWindow> open(const std::string& title);
    // A phone's window: the whole screen, on whatever video driver SDL has (Android's on a phone, the
    // dummy driver where the phone's start is played on a PC). Null after an error log line.
    static std::unique_ptr<SdlWindow> openFullscreen(const std::string& title);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    // The icon the desktop shows for the window, from a PNG (nothing changes when it cannot be read).
    // Not needed for the first frame, so the desktop sets it afterwards.
    void setIcon(const std::string& iconPath);
    // Window size in the units of mouse events.
    Size size() const;
    // Full screen on and off; where no window manager runs, the window itself covers the display.
    void toggleFullscreen();
    // Hands every pending event to the stage, waiting up to waitMs for the first one (0: no wait).
    // The requests of all handled events are merged; of minimised and restored only the later counts.
    WindowRequest pump(Stage& stage, int waitMs);
    // The same, handing the request of each event on as it comes, so that lifecycle events are acted
    // on in their order.
    void pumpEach(Stage& stage, int waitMs, const std::function<void(const WindowRequest&)>& onRequest);

  private:
    SdlWindow() = default;
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height,
                                             std::uint32_t flags);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    TouchState touch_;
    bool fullscreen_ = false;
    bool coversDisplay_ = false;  // full screen made by the window itself
    bool lossReported_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where it was before it covered the display
};

}  // namespace eng
