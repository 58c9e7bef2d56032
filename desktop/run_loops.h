#pragma once

#include "desktop/demo_visit.h"
#include "desktop/script_runner.h"

namespace desktop {

class Session;

// Exit codes of the program.
inline constexpr int kExitOk = 0, kExitFailure = 1, kExitUsage = 2;

// Plays the script of the options (a file, or standard input as lines arrive), or the built-in demo
// visit when there is none, at the fixed step of 1/60 s.
int runHeadless(Session& session);
// The window's frame loop, paced at the stage's frame interval until the window closes or the game
// ends.
int runWindow(Session& session);
// The script of the options played in the window at real speed, so a person can watch it; its shot
// lines are skipped (screenshots are taken headless). The run ends with the script.
int runWindowScript(Session& session);
// The built-in visit in the window at real speed (--demo), for a person to watch; the window then
// plays on as usual until it is closed.
int runWindowDemo(Session& session);
// Plays one stop of the built-in visit with the runner; false (after a message on stderr) when a line
// of it fails.
bool playVisitStop(Session& session, ScriptRunner& runner, const VisitStop& stop);
// Plays the script of the options (file or standard input) through runner outputs and frame step.
int runScript(Session& session, ScriptRunner::Outputs outputs, ScriptRunner::FrameStep step);
// The end of either run: writes the --dump of the options, if one is asked for. The run's exit code.
int endRun(Session& session);

}  // namespace desktop
