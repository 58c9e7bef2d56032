#pragma once

namespace desktop {

// SIGINT, SIGTERM and SIGHUP ask the run to end: the frame loops see it within a frame and end as a closed
// window does (the --dump is written, exit code 0). A run that has not ended three seconds later, or
// a second signal, ends the program at once, whatever it is doing.
void catchStopSignals();
bool stopRequested();

}  // namespace desktop
