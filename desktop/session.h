#pragma once

#include <chrono>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "desktop/desktop_host.h"
#include "desktop/frame_stats.h"
#include "desktop/options.h"
#include "desktop/recorder.h"
#include "desktop/trace_file.h"

namespace eng {
class KeyValueStore;
class SdlAudio;
class SdlOffscreen;
class SdlRenderer;
class SdlStage;
class SdlSystem;
class SdlWindow;
class Stage;
}  // namespace eng

namespace desktop {

// Everything one run of the program wires together: log and trace, assets, store, textures, sound,
// host, the stage, and either the window or the off-screen surface. Members are destroyed in reverse
// order, so the stage (and the game's scenes) go first and SDL last.
class Session {
  public:
    explicit Session(Options options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False (after a message on stderr) when the run cannot start.
    bool open(bool headless);
    // Finishes the game's launch (its start hook ran in open), or runs the engine demo.
    bool start();

    const Options& options() const { return options_; }
    eng::Stage& stage();
    eng::SdlWindow* window() { return window_.get(); }
    bool isHeadless() const { return !window_; }

    // Draws the running scene into the window (shown) or the off-screen surface.
    void draw();
    // A window's frame is about to be updated: --stats then tells what each thread did in it.
    void frameStarting();
    // The loop put images decoded ahead on their textures until `until`, when the next frame was due.
    void spareTimeUsed(std::chrono::steady_clock::time_point until);
    // Draws the running scene off-screen and saves it.
    bool shot(const std::string& file);
    // A picture of the window's canvas in the user's pictures folder, with the camera sound: its path,
    // or empty (after a message on stderr) when it could not be saved or there is no window. Asked
    // before the window shows the game, or while the screen waits for its images (the window keeps its
    // last picture up), it is taken of the next frame drawn, the one the player then sees: empty now.
    std::string savePicture();
    // The running scene's tree as JSON, to a file or to standard output ("-").
    bool dump(const std::string& file);

    // Bytes of the images, texts and sounds the run keeps for reuse: held on purpose, whatever screen runs.
    std::size_t keptAssetBytes() const;
    // The run's random seed (from --seed, the script, or the system).
    std::uint64_t seed() const { return seed_; }
    // Ends the --record file with the run's last frame; the run's input is no longer written.
    void finishRecording();
    // What of the trace and the recording could not be written ("cannot write the trace file …"),
    // empty when all was.
    std::string outputProblem();

    void enterBackground();
    void enterForeground();

    // The --stats report, empty without --stats.
    std::string statsReport() const;

  private:
    // The parts of open, in the order it runs them.
    void tellProblems();
    bool openTrace(bool headless);
    void countFrames();
    eng::SdlRenderer* openSurface(bool headless);
    void makeHost();
    void openStore(bool headless);
    bool openRecording();

    void endOfFrame(double updateSeconds);
    // What the first frame does not need starts once it is up, a part a frame, so that a run ending
    // with its first frame never starts it.
    void startAfterFirstFrame();
    bool askToLeave();
    std::optional<std::string> askGrownUp(const std::string& question);
    template <typename Ask>
    auto awaitingAnswer(Ask ask) -> decltype(ask());
    void drawInto(eng::SdlRenderer& renderer);

    Options options_;
    std::uint64_t seed_ = 0;
    TraceFile traceFile_;
    int traceListener_ = 0;
    int problemSink_ = 0;
    std::unique_ptr<FrameStats> stats_;
    int statsListener_ = 0;
    std::unique_ptr<eng::SdlSystem> sdl_;
    std::unique_ptr<eng::SdlWindow> window_;
    std::unique_ptr<eng::SdlOffscreen> offscreen_;
    std::unique_ptr<eng::SdlAudio> audio_;
    std::unique_ptr<DesktopHost> host_;
    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<eng::SdlStage> game_;
    std::unique_ptr<Recorder> recorder_;
    std::string recordFailure_;
    // The window has shown a frame; a picture was asked for before the window next draws one.
    bool frameShown_ = false;
    bool pictureWanted_ = false;
    // How many of the parts startAfterFirstFrame starts (sound, shaders, icon) have started.
    static constexpr int kLateStarts = 3;
    int lateStarts_ = 0;
};

}  // namespace desktop
