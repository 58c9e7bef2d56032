/*
 * Ends a run in order: recording finished, statistics printed, dump written, output checked, with
 * the outcome as exit code.
 */
#include <iostream>

#include "desktop/echo.h"
#include "desktop/run_loops.h"
#include "desktop/session.h"
#include "desktop/stop_signals.h"

namespace desktop {

int endRun(Session& session) {
    runEnding();
    session.finishRecording();
    if (const std::string stats = session.statsReport(); !stats.empty()) std::cerr << stats;
    const std::string& dump = session.options().dump;
    // A failed dump returns at once, so a problem with other output is then not reported.
    if (!dump.empty() && !session.dump(dump)) {
        std::cerr << "quillora: cannot write the dump " << outputName(dump) << "\n";
        return kExitFailure;
    }
    if (const std::string problem = session.outputProblem(); !problem.empty()) {
        std::cerr << "quillora: " << problem << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace desktop
