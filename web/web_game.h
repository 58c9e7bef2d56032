#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_host.h"

namespace eng {
class KeyValueStore;
class SdlAudio;
class SdlStage;
class SdlSystem;
class SdlWindow;
class Stage;
}  // namespace eng

namespace web {

// The game in the page: the canvas's window, its images, the page's sound (started by the first
// touch), the saved game in the browser's storage, the host as on the desktop, the stage. The page
// runs one frame per animation frame; a script given to play() runs instead, at the fixed step of
// 1/60 s as the headless desktop program does, and while one has been given the clock stands still
// between scripts so that a test sees exactly the frame the script left.
class WebGame {
  public:
    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // False (after a console line) when the game cannot start.
    bool open(bool scripted);
    // One animation frame: events, then (unless scripted) the game advanced by the time since the last
    // frame, then the picture.
    void frame(double now);
    // Plays script lines (the desktop's script language); a JSON object with "error" (empty when all
    // lines ran), "trace" (every trace line since the page started, as JSON objects) and "dumps" (the
    // dump lines' trees, by name).
    std::string play(const std::string& lines);
    // Every trace line since the page started, as a JSON array of objects.
    std::string traceJson() const;
    // The saved game's entries, as a JSON object.
    std::string storeJson() const;
    // The browser's back button.
    void back();
    // The first touch or key: the browser now lets the page play sound.
    void startSound();
    // The grown-ups' answer from the page's dialog, or nothing when it was closed.
    void grownUpAnswered(std::optional<std::string> entered);

  private:
    // The parts of open, in the order it runs them.
    void listen();
    bool openCanvas();
    void makeHost();
    void openStore();
    bool launch();

    eng::Stage& stage();
    void endOfFrame();
    void draw();

    std::vector<std::string> trace_;
    int traceListener_ = 0;
    int logSink_ = 0;
    bool scripted_ = false;
    bool storeFlushed_ = false;
    bool drawnOnce_ = false;
    double lastFrame_ = -1;
    std::unique_ptr<eng::SdlSystem> sdl_;
    std::unique_ptr<eng::SdlWindow> window_;
    std::unique_ptr<eng::SdlAudio> audio_;
    std::unique_ptr<desktop::DesktopHost> host_;
    desktop::DesktopHost::Answered gateAnswered_;
    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<eng::SdlStage> game_;
};

}  // namespace web
