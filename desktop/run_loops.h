#pragma once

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
// The end of either run: writes the --dump of the options, if one is asked for. The run's exit code.
int endRun(Session& session);

}  // namespace desktop
