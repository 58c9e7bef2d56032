#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace eng {
class Stage;
struct InputEvent;
}  // namespace eng

namespace desktop {

// How a run started, as far as its replay depends on it.
struct RunStart {
    std::uint64_t seed = 0;
    std::string language;                             // the device language the game was given
    std::string screen;                               // first screen, empty for the loading screen
    std::map<std::string, int, std::less<>> entries;  // the saved game
};

// Writes a session's input as a script that --script plays back to the same trace: the start lines,
// then each touch and key with the frame it reaches the game in, and every frame whose step was not
// the headless 1/60 s (a window's frames take real time). Each line reaches the file at once, so a run
// that crashes leaves its input up to the crash.
class Recorder {
  public:
    // Null when the file cannot be written, with why.
    static std::unique_ptr<Recorder> open(const std::string& file, const RunStart& start, std::string& why);
    // Observes the stage's input and frames from now on; finish() with it before it goes.
    void attach(eng::Stage& stage);
    // The `until` line of the last frame, and the stage let go.
    void finish();
    // Why a line could not be written (a full disk), empty while every line was.
    std::string failure() const;

  private:
    explicit Recorder(std::ofstream out) : out_(std::move(out)) {}
    void input(std::uint64_t frame, const eng::InputEvent& e);
    void frame(std::uint64_t frame, float dt);
    void flush();

    std::ofstream out_;
    int error_ = 0;
    eng::Stage* stage_ = nullptr;
    float dt_ = 1.0f / 60;
};

}  // namespace desktop
