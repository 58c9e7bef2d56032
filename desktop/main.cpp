#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/options.h"
#include "desktop/run_loops.h"
#include "desktop/script_start.h"
#include "desktop/session.h"
#include "desktop/stop_signals.h"

int main(int argc, char** argv) {
    using namespace desktop;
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
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const bool headless = options.headless || !display;
    catchStopSignals();
    Session session(options);
    if (!session.open(headless) || !session.start()) return kExitFailure;
    if (headless) return runHeadless(session);
    return options.script.empty() ? runWindow(session) : runWindowScript(session);
}
