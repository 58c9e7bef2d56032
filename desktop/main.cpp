/*
 * Turns the command line into one run: arguments are parsed, flags that contradict each other are
 * refused, then a session is opened and handed to the loop that fits. These checks come before the
 * session is built, so a refused combination never opens one. What the chosen loop returns becomes
 * the exit code.
 */
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/echo.h"
#include "desktop/options.h"
#include "desktop/run_loops.h"
#include "desktop/script_start.h"
#include "desktop/session.h"
#include "desktop/stop_signals.h"

int main(int argc, char** argv) {
    using namespace desktop;
    holdClosedStandardOutput();
    const ParseResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "quillora: " << parsed.error << "\n";
        return kExitUsage;
    }
    Options options = parsed.options;
    applyScriptStart(options);
    if (options.help) {
        std::cout << helpText();
        return kExitOk;
    }
    // An empty variable names no display either.
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    const bool display = named("DISPLAY") || named("WAYLAND_DISPLAY");
    // A missing display forces headless too, so the later checks read this and not
    // options.headless: --monkey without --headless is accepted when no display is named and
    // refused when one is.
    const bool headless = options.headless || !display;
    if (!options.headless && !display) {
        const char* what = !options.script.empty()     ? "the script"
                           : options.monkeySeconds > 0 ? "the random player"
                                                       : "the built-in demo visit";
        std::cerr << "quillora: no display (DISPLAY and WAYLAND_DISPLAY are unset), so " << what
                  << " plays headless; give a display to play in a window\n";
    }
    if (options.demo && (!options.script.empty() || options.monkeySeconds > 0)) {
        std::cerr << "quillora: --demo plays the built-in visit, not a --script or the --monkey\n";
        return kExitUsage;
    }
    if (options.monkeySeconds > 0 && (!headless || !options.script.empty())) {
        std::cerr << "quillora: --monkey plays headless and without a --script\n";
        return kExitUsage;
    }
    catchStopSignals();
    Session session(options);
    if (!session.open(headless) || !session.start()) return kExitFailure;
    // Tested before the demo and the script, so that either of them without a display goes to
    // runHeadless() and not to a window loop.
    if (headless) return runHeadless(session);
    if (options.demo) return runWindowDemo(session);
    return options.script.empty() ? runWindow(session) : runWindowScript(session);
}
