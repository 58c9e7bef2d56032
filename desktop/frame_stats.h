#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desktop/thread_cpu.h"

namespace desktop {

// What --stats prints at the end of a run: frame times (update and draw apart, median, 99th percentile
// and worst, the worst naming its screen), draw calls and texture uploads per frame, peak memory, and
// how long the first frame took to show, and how long frames waited for their images. Frames whose
// start is told (a window's) also get the CPU every thread used in them, so that each frame over a
// 60 Hz frame's budget can be put down to a cause.
class FrameStats {
  public:
    using CpuClock = std::function<ThreadCpu()>;
    explicit FrameStats(CpuClock cpu = threadCpuNow);

    // The screen the coming frames show (from the trace's scene lines).
    void setScreen(const std::string& screen) { screen_ = screen; }
    // A frame's update begins (the window's loops say so; headless frames are not split by cause).
    void frameStarting();
    void frameUpdated(double seconds);
    // The frame just updated was also drawn (window runs draw every frame, headless only shots), of its
    // time presentSeconds in handing the picture to the GL driver and showing it.
    void frameDrawn(double seconds, int drawCalls, double presentSeconds = 0);
    // Images decoded and uploaded since the last frame.
    void texturesUploaded(int count);
    // Images decoded ahead put on their textures between two frames, ending late seconds after the
    // next frame was due (negative: before it).
    void spareTimeUploads(int count, double late);
    // Image files asked for since the last frame, and of them those found decoded ahead.
    void imagesAsked(int files, int prefetched);
    // Whether the frame just updated is left open for its images (a window): the wait runs from the
    // start of the call that opened it to the end of the update that closes it, the last picture up.
    void frameWaiting(bool waiting);
    // The frame being updated waited this long for a person to answer a message box (the leave
    // question, the parental gate): not counted in its update, reported apart.
    void answerAwaited(double seconds);

    std::string report() const;

  private:
    struct Frame {
        double update = 0, draw = -1;  // seconds; draw < 0: not drawn
        double present = 0;            // of draw
        int drawCalls = 0, uploads = 0;
        int screen = 0;      // index into screens_
        bool timed = false;  // cpu holds what each kind of thread used from its start to its end
        ThreadCpu cpu;
        bool waiting = false;  // left open for its images: a call of a wait, the last picture up
    };
    int screenIndex();
    // The report's parts, in the order it prints them.
    std::string frameTimes() const;
    std::string perFrameCounts(const std::vector<double>& calls, const std::vector<std::size_t>& drawn,
                               const std::vector<double>& uploads, const std::vector<std::size_t>& all) const;
    std::string longestFrames() const;
    std::string framesOverBudget() const;
    std::string causesOverBudget() const;
    std::string cause(std::size_t frame) const;
    void closeFrameCpu();
    std::string waitsFor() const;
    std::string timeLine(const std::string& what, const std::vector<double>& values,
                         const std::vector<std::size_t>& at) const;
    // Update and draw of a frame; the screen it showed.
    double totalOf(std::size_t frame) const;
    std::string screenOf(std::size_t frame) const;
    struct Wait {
        double seconds = 0;
        int screen = 0;
        ThreadCpu cpu;  // used from the start of the call that opened it to its end
        bool timed = false;
    };
    static std::string longestWaitCpu(const Wait& w);

    CpuClock cpuClock_;
    ThreadCpu frameStart_;
    bool starting_ = false;  // frameStarting was told, the frame not yet closed
    ThreadCpu runStart_;
    std::chrono::steady_clock::time_point start_;  // when the program was loaded
    double firstDrawn_ = -1;                       // seconds after the start
    std::string screen_ = "start";
    std::vector<std::string> screens_;
    int imagesAsked_ = 0, imagesPrefetched_ = 0;
    int spareUploads_ = 0, spareCalls_ = 0, spareLate_ = 0;
    double spareWorstLate_ = 0;
    std::vector<Frame> frames_;
    int uploadsPending_ = 0;
    std::vector<Wait> waits_;
    bool waiting_ = false;
    ThreadCpu waitCpuStart_;
    bool waitTimed_ = false;
    std::chrono::steady_clock::time_point waitStart_;
    double answerPending_ = 0;  // of the frame being updated
    int answers_ = 0;
    double answerSeconds_ = 0, longestAnswer_ = 0;
};

// Peak resident memory of this process in MiB.
double peakMemoryMiB();

}  // namespace desktop
