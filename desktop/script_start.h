#pragma once

#include "desktop/options.h"

namespace desktop {

// Takes the start lines at the top of the script file of the options (a recorded session's seed,
// device language, first screen and saved entries) into the options, where the command line has not
// said otherwise. A script with start lines plays on a saved game of its own (startEntries). A file that
// cannot be read or parsed is left to the run, which names the problem.
void applyScriptStart(Options& options);

}  // namespace desktop
