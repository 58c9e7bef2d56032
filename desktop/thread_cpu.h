#pragma once

namespace desktop {

// CPU time this process's threads have used so far, in seconds, by what they do: on one core, every
// millisecond another thread runs during a frame is a millisecond the frame waits for.
struct ThreadCpu {
    double frame = 0;     // the thread that calls threadCpuNow: the frame loop's
    double decoders = 0;  // the image decoders ("png decoder")
    double sound = 0;     // SDL's audio thread, where the mixer decodes music and mixes effects
    double other = 0;     // the rest: the GL driver's, SDL's, the window's watcher
};

// Reads every thread's clock: a few system calls, cheap enough for every frame of a --stats run.
ThreadCpu threadCpuNow();

}  // namespace desktop
