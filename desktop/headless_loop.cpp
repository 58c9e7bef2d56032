/*
 * Plays a session without a person at the controls: from a script file, from standard input, or
 * through a built-in demo visit. runHeadless chooses the way from the options, and the script ways
 * meet in runScript. Text lines are parsed into commands and handed to a ScriptRunner, which works
 * on the session's stage and takes pictures and dumps through callbacks. A run that gets through,
 * or whose stage ends early, finishes with endRun, while errors return an exit code of their own.
 */
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/demo_visit.h"
#include "desktop/echo.h"
#include "desktop/monkey.h"
#include "desktop/run_loops.h"
#include "desktop/screens.h"
#include "desktop/script_lines.h"
#include "desktop/script_runner.h"
#include "desktop/session.h"
#include "engine/core/scene.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/stage/stage.h"

namespace fs = std::filesystem;

namespace desktop {

namespace {

// The line number is kept with the command because a command can still fail when it is run, long
// after the file was read.
struct Line {
    int number;
    Command command;
};

// A whole script file is checked before anything runs, so a typo on line 40 costs no half-played run.
bool readScript(const std::string& file, std::vector<Line>& lines) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "quillora: cannot read the script " << fullPath(file) << "\n";
        return false;
    }
    ScriptLines source(in);
    ScriptOrder order;
    for (std::string text; source.next(text);) {
        const int number = source.number();
        ParsedLine parsed = parseScriptLine(text);
        // The order is checked across the whole file, so one ScriptOrder sees the commands in
        // sequence; a line that failed to parse is not passed to it.
        if (parsed.error.empty() && parsed.command) parsed.error = order.next(*parsed.command);
        if (!parsed.error.empty()) {
            std::cerr << file << ":" << number << ": " << parsed.error << "\n";
            return false;
        }
        if (parsed.command) lines.push_back({number, *parsed.command});
    }
    // The loop ends both at the end of the input and when the source reports an error, so the two
    // are told apart here.
    if (!source.error().empty()) {
        std::cerr << file << ":" << source.number() << ": " << source.error() << "\n";
        return false;
    }
    return true;
}

int runFile(Session& session, ScriptRunner& runner) {
    const std::string& file = session.options().script;
    std::vector<Line> lines;
    // Faults found while reading give the usage code; a command that fails while playing gives the
    // failure code.
    if (!readScript(file, lines)) return kExitUsage;
    for (const Line& l : lines) {
        // A command may end the stage; the lines after it are then dropped without an error.
        if (session.stage().hasEnded()) break;
        std::string error;
        if (!runner.run(l.command, error)) {
            std::cerr << file << ":" << l.number << ": " << error << "\n";
            return kExitFailure;
        }
    }
    return endRun(session);
}

// Lines are run as they arrive, so unlike with a file, the commands before a bad line have already
// taken effect.
int runStdin(Session& session, ScriptRunner& runner) {
    ScriptLines source(std::cin);
    // The stage is asked first, so that once it has ended the loop does not wait for another line
    // of input.
    for (std::string text; !session.stage().hasEnded() && source.next(text);) {
        const int number = source.number();
        ParsedLine parsed = parseScriptLine(text);
        std::string error = parsed.error;
        // The run is already under way when the first line comes in, so commands that set up its
        // start are refused with the usage code.
        if (error.empty() && parsed.command && parsed.command->isStart())
            error = "only a script file can say how the run starts (seed, language, screen, store)";
        else if (error.empty() && parsed.command && !runner.run(*parsed.command, error)) {
            std::cerr << "stdin:" << number << ": " << error << "\n";
            return kExitFailure;
        }
        if (!error.empty()) {
            std::cerr << "stdin:" << number << ": " << error << "\n";
            return kExitUsage;
        }
    }
    if (!source.error().empty()) {
        std::cerr << "stdin:" << source.number() << ": " << source.error() << "\n";
        return kExitUsage;
    }
    return endRun(session);
}

}  // namespace

// The stop's screen is put up before its lines run; a stop without opens goes on from the screen
// the previous one left. The first error ends the stop, and the caller then gives up the visit.
bool playVisitStop(Session& session, ScriptRunner& runner, const VisitStop& stop) {
    if (stop.opens) session.stage().replaceScene(createFirstScreen(stop.opens));
    std::istringstream lines(stop.script);
    for (std::string text; std::getline(lines, text);) {
        ParsedLine parsed = parseScriptLine(text);
        std::string error = parsed.error;
        if (error.empty() && parsed.command) runner.run(*parsed.command, error);
        if (!error.empty()) {
            std::cerr << "quillora: demo visit, " << stop.screen << ": " << error << "\n";
            return false;
        }
    }
    return true;
}

namespace {

int runVisit(Session& session, const fs::path& outDir) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    std::vector<std::string> shots;
    ScriptRunner runner(session.stage(),
                        {[&](const std::string& name) {
                             // The callback refers to outDir, shots and session in this function,
                             // so the runner must not outlive it. The paths gathered here become
                             // the contact sheet, in the order the pictures were asked for.
                             const fs::path path = outDir / name;
                             shots.push_back(path.string());
                             // The screen's tree beside its picture: what a bug report about it needs.
                             return session.shot(path.string()) &&
                                    session.dump(fs::path(path).replace_extension(".json").string());
                         },
                         [&](const std::string& name) { return session.dump((outDir / name).string()); }});
    for (const VisitStop& stop : session.options().engineDemo ? engineDemoVisit() : gameVisit()) {
        // If the stage ended at an earlier stop, the run finishes normally but without a contact
        // sheet.
        if (session.stage().hasEnded()) return endRun(session);
        if (!playVisitStop(session, runner, stop)) return kExitFailure;
    }
    const fs::path sheet = outDir / "contact-sheet.png";
    if (!eng::writeContactSheet(shots, sheet.string(), 4)) {
        std::cerr << "quillora: cannot write the contact sheet " << sheet.string() << "\n";
        return kExitFailure;
    }
    std::cout << "quillora: the demo visit wrote " << shots.size() << " screenshots to "
              << fs::absolute(outDir).string() << " and the contact sheet " << fs::absolute(sheet).string()
              << (session.options().trace.empty()
                      ? std::string()
                      : "; its trace is " + fs::absolute(session.options().trace).string())
              << "\n";
    return endRun(session);
}

}  // namespace

int runScript(Session& session, ScriptRunner::Outputs outputs, ScriptRunner::FrameStep step) {
    ScriptRunner runner(session.stage(), std::move(outputs), std::move(step));
    // A script named "-" stands for standard input; any other name is opened as a file.
    return session.options().script == "-" ? runStdin(session, runner) : runFile(session, runner);
}

int runHeadless(Session& session) {
    const Options& o = session.options();
    // The order sets the precedence: monkey time wins over a script, and the demo visit is what
    // runs when neither was given.
    if (o.monkeySeconds > 0) return runMonkey(session);
    if (o.script.empty()) return runVisit(session, o.outDir);
    return runScript(session,
                     {[&](const std::string& f) { return session.shot(f); },
                      [&](const std::string& f) { return session.dump(f); }},
                     {});
}

}  // namespace desktop
