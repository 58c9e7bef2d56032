/*
 * Reads the script file ahead of the run and copies its start lines into the options. It stops at
 * the first other command or the first line that does not parse, and keeps what it took before
 * that.
 */
#include "desktop/script_start.h"

#include <fstream>

#include "desktop/script.h"
#include "desktop/script_lines.h"

namespace desktop {

void applyScriptStart(Options& options) {
    // Standard input could not be read a second time, so a script from there is left whole for the
    // run.
    if (options.script.empty() || options.script == "-") return;
    std::ifstream in(options.script);
    // Noted before the loop, which fills these same options: the command line wins over the
    // script, yet the later of two seed lines still replaces the earlier.
    const bool seedGiven = bool(options.seed);
    const bool languageGiven = !options.language.empty(), screenGiven = !options.screen.empty();
    ScriptLines source(in);
    for (std::string text; source.next(text);) {
        const ParsedLine parsed = parseScriptLine(text);
        if (!parsed.error.empty()) return;
        if (!parsed.command) continue;
        const Command& c = *parsed.command;
        if (!c.isStart()) return;
        // A script that says how it starts starts there, on a saved game of its own.
        if (!options.startEntries) options.startEntries.emplace();
        switch (c.kind) {
            case Command::Kind::Seed:
                if (!seedGiven) options.seed = c.number;
                break;
            case Command::Kind::Language:
                if (!languageGiven) options.language = c.name;
                break;
            case Command::Kind::Screen:
                if (!screenGiven) options.screen = c.name;
                break;
            case Command::Kind::Store:
                (*options.startEntries)[c.name] = c.value;
                break;
            default:
                break;
        }
    }
}

}  // namespace desktop
