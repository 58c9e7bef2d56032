#pragma once

namespace desktop {

// SIGINT, SIGTERM and SIGHUP ask the run to end: the frame loops see it within a frame and end as a closed
// window does (the --dump is written, exit code 0). A run whose loops have not noticed it ten seconds
// later, or a second signal, ends the program at once, whatever it is doing.
void catchStopSignals();
bool stopRequested();
// The loops have ended and the run is ending: writing the dump and the trace and letting go of the
// window take what a loaded machine gives them, as after a closed window, so no deadline runs any
// more (a second signal still ends the program at once).
void runEnding();

}  // namespace desktop
