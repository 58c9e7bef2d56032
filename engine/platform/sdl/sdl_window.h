#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/platform/sdl/sdl_events.h"
#include "engine/platform/sdl/sdl_renderer.h"

struct SDL_Window;

namespace eng {

class Stage;

// The desktop window: 3:4, fitting the screen, resizable, with its own renderer (accelerated where
// available, software otherwise).
class SdlWindow {
  public:
    // Null (after an error log line) when no window can be opened, also when no display can be reached
    // and SDL would fall back to a video driver that shows nothing. iconPath: a PNG, may be empty.
    static std::unique_ptr<SdlWindow> open(const std::string& title, const std::string& iconPath);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    // Window size in the units of mouse events.
    Size size() const;
    void toggleFullscreen();
    // Hands every pending event to the stage, waiting up to waitMs for the first one (0: no wait).
    // The requests of all handled events are merged; of minimised and restored only the later counts.
    WindowRequest pump(Stage& stage, int waitMs);

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    TouchState touch_;
    bool fullscreen_ = false;
};

}  // namespace eng
