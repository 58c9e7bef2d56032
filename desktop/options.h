#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

enum class ExitAnswer { Stay, Leave };

// Everything the command line can say.
struct Options {
    bool headless = false;
    bool demo = false;  // the built-in visit (in the window at real speed when there is a display)
    bool engineDemo = false;
    bool verbose = false;
    bool help = false;
    std::string script;    // file, "-" for standard input, empty for none
    std::string trace;     // JSON lines file, empty for none
    std::string dump;      // scene tree written at the end of the run, "-" for standard output
    std::string dataDir;   // empty: SDL's per-user folder
    std::string assets;    // empty: share/quillora beside the program's bin/, then the build tree's assets
    std::string language;  // empty: from the system locale
    std::string screen;    // first screen instead of the loading screen, empty for the usual start
    std::string outDir = "quillora-demo";  // where the built-in demo writes its screenshots
    std::optional<std::uint64_t> seed;
    bool stats = false;           // print frame times, draw calls, uploads and memory at the end
    bool hints = true;            // the activities' hint hand for a child who stops
    std::uint64_t maxFrames = 0;  // end the run after this many frames; 0: no limit
    std::string record;           // file the session's input is written to as a script, empty for none
    double monkeySeconds = 0;     // simulated seconds of the random player, 0 for none
    // The saved game a recorded session started with (its script's store lines): the replay plays on a
    // store in memory holding just these, unless --data-dir names a folder.
    std::optional<std::map<std::string, int, std::less<>>> startEntries;
    ExitAnswer exitAnswer = ExitAnswer::Stay;
    std::string rateLink, shareLink, moreGamesLink;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult parseOptions(const std::vector<std::string>& args);
// One line per flag.
std::string helpText();

}  // namespace desktop
