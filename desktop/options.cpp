/*
 * Parses the command line from one table of flags and writes the help text from the same table.
 * Each row carries a function that checks its argument and either stores it in Options or returns
 * the reason for refusing it. parseOptions() calls these in the order of the arguments and stops
 * at the first refusal. Small factories such as turns() and path() build the functions from member
 * pointers, so a further switch or path needs only a field in Options and a row.
 */
#include "desktop/options.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include <unistd.h>

#include "desktop/echo.h"
#include "desktop/screens.h"
#include "engine/core/number_text.h"
#include "game/screens/device_titles.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;

// One row of the table. The error text that apply returns is the middle of a sentence:
// parseOptions() puts the flag's name before it and ", got" with the value after it, as in "--seed
// needs a whole number, got ...".
struct Flag {
    const char* name;
    const char* argument;  // null for a switch
    const char* help;
    // Stores the argument; returns an error text, empty when it was accepted.
    std::function<std::string(Options&, const std::string&)> apply;
    const char* shortName = nullptr;  // such as -h, or none
};

// The codes --language takes: the device languages the main menu has a title for.
std::string languageCodes() {
    std::string codes;
    for (const DeviceTitle& t : kDeviceTitles) codes += (codes.empty() ? "" : ", ") + std::string(t.language);
    return codes;
}

// Walks the same table as languageCodes(), so the codes accepted are the codes listed in the
// error. The comparison is exact and does not fold case.
bool isLanguageCode(const std::string& value) {
    for (const DeviceTitle& t : kDeviceTitles)
        if (value == t.language) return true;
    return false;
}

// The field is written only once the value is accepted, so a refusal leaves the earlier value or
// default in place.
std::string setText(std::string& field, const std::string& value) {
    if (value.empty()) return "needs a non-empty value";
    field = value;
    return {};
}

// Paths are checked with error codes, never exceptions: a name too long, a loop of links or a folder
// the user may not enter is a message, not an abort.
enum class Want { Folder, NewOrFolder, File, NewOrFile };

// The saved game's folder is made when the store opens: one that cannot be made is said then, and the
// game plays without saving.
enum class Unreachable { Refused, LeftToTheStore };

// Returns the reason the path does not suit, or an empty string. One status() call decides between
// missing, folder and file, and permissions are asked for last. A missing path passes for
// NewOrFolder and NewOrFile, which name something the run may create.
std::string checkPath(const std::string& value, Want want, Unreachable unreachable = Unreachable::Refused) {
    if (value.empty()) return "needs a non-empty value";
    std::error_code ec;
    const fs::file_status status = fs::status(value, ec);
    // status() may set ec for a path that is simply absent, so absence is read from the type, and
    // the tests on ec below leave it out.
    const bool missing = status.type() == fs::file_type::not_found;
    // A name too long can never be made: said here, not by a store that would echo it whole.
    if (ec && !missing && unreachable == Unreachable::LeftToTheStore && ec != std::errc::filename_too_long)
        return {};
    // What remains here is a path that could not be examined at all, such as a loop of links; its
    // type is unknown, so the tests below would mean nothing.
    if (ec && !missing) return "cannot be checked (" + ec.message() + ")";
    const bool folder = want == Want::Folder || want == Want::NewOrFolder;
    if (missing) {
        if (want == Want::Folder) return "needs an existing folder";
        if (want == Want::File) return "needs an existing file";
        return {};
    }
    if (folder && !fs::is_directory(status)) return "needs a folder, not a file";
    // Only folders are turned away, so a pipe or a device can serve as a file.
    if (!folder && fs::is_directory(status)) return "needs a file, not a folder";
    // Listing a folder takes read permission and reaching what is in it takes execute, so having
    // just one of them is not enough.
    if (folder && access(value.c_str(), R_OK | X_OK) != 0) return "is a folder this user may not enter";
    if (want == Want::File && access(value.c_str(), R_OK) != 0) return "is a file this user may not read";
    return {};
}

std::string setPath(std::string& field, const std::string& value, Want want,
                    Unreachable unreachable = Unreachable::Refused) {
    if (std::string problem = checkPath(value, want, unreachable); !problem.empty()) return problem;
    field = value;
    return {};
}

using Apply = std::function<std::string(Options&, const std::string&)>;

// Serves switches that set a field and those that clear one: --no-hints uses
// turns(&Options::hints, false). The argument is ignored. The comma expression assigns first and
// then yields the empty string that means accepted.
Apply turns(bool Options::*field, bool value) {
    return [field, value](Options& o, const std::string&) { return (o.*field = value, std::string{}); };
}

Apply text(std::string Options::*field) {
    return [field](Options& o, const std::string& v) { return setText(o.*field, v); };
}

// Captures by value because the table keeps the function long after this call has returned; a
// reference to want or unreachable would dangle.
Apply path(std::string Options::*field, Want want, Unreachable unreachable = Unreachable::Refused) {
    return [=](Options& o, const std::string& v) { return setPath(o.*field, v, want, unreachable); };
}

// "-" names standard input or output.
Apply pathOrDash(std::string Options::*field, Want want) {
    // The dash skips the path check, which would look for a file of that name. Such a file can
    // still be given as "./-".
    return [=](Options& o, const std::string& v) {
        return v == "-" ? setText(o.*field, v) : setPath(o.*field, v, want);
    };
}

// The whole text must be digits. from_chars stops at the first character it cannot use, so "12x"
// yields 12 but is refused because end falls short. An empty text, a sign or a leading space fails
// at once, and a number above 18446744073709551615 is reported as out of range.
std::optional<std::uint64_t> wholeNumber(const std::string& v) {
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc{} || end != v.data() + v.size()) return std::nullopt;
    return n;
}

std::string setSeed(Options& o, const std::string& v) {
    const std::optional<std::uint64_t> n = wholeNumber(v);
    if (!n) return "needs a whole number";
    // Zero is a valid seed, unlike the zero that setFrames() refuses.
    o.seed = *n;
    return {};
}

std::string setFrames(Options& o, const std::string& v) {
    const std::optional<std::uint64_t> n = wholeNumber(v);
    if (!n || *n == 0) return "needs a whole number above 0";
    o.maxFrames = *n;
    return {};
}

std::string setMonkey(Options& o, const std::string& v) {
    double s = 0;
    // Written as !(s > 0) so that NaN, for which each such comparison is false, is refused as
    // well; s <= 0 would let it through. The upper bound also stops infinity and keeps the random
    // player's frame count small: 1000000 s at 60 frames a second is 60000000.
    if (!eng::readNumber(v, s) || !(s > 0) || s > 1e6)
        return "needs a number of seconds above 0 and at most 1000000";
    o.monkeySeconds = s;
    return {};
}

std::string setLanguage(Options& o, const std::string& v) {
    // Any other language would show the English title: a mistyped code says so instead.
    if (!isLanguageCode(v))
        return "must be one of " + languageCodes() + " (any other device language shows the English title)";
    o.language = v;
    return {};
}

std::string setScreen(Options& o, const std::string& v) {
    if (!isFirstScreen(v)) return "must be one of " + firstScreenNames();
    o.screen = v;
    return {};
}

// Takes the two words exactly as written; anything else leaves the answer as it was.
std::string setExitAnswer(Options& o, const std::string& v) {
    if (v == "stay") return (o.exitAnswer = ExitAnswer::Stay, std::string{});
    if (v == "leave") return (o.exitAnswer = ExitAnswer::Leave, std::string{});
    return "must be stay or leave";
}

// Built on the first call and kept until the program ends, so parseOptions() can hold a pointer to
// a row. The order of the rows is the order of the help list. The argument names "FILE" and "DIR"
// are more than help text: parseOptions() tests for them when it words an error.
const std::vector<Flag>& flags() {
    static const std::vector<Flag> table{
        {"--headless", nullptr, "run without a window at a fixed 60 frames a second, as fast as possible",
         turns(&Options::headless, true)},
        {"--script", "FILE",
         "play the commands of FILE: in the window at real speed, with --headless as fast as possible "
         "(\"-\": read them from standard input as they arrive)",
         pathOrDash(&Options::script, Want::File)},
        {"--trace", "FILE",
         "write one JSON line per event (log line, sound, host call, store write, scene, input)",
         path(&Options::trace, Want::NewOrFile)},
        {"--dump", "FILE", "write the scene tree as JSON when the run ends (\"-\": standard output)",
         pathOrDash(&Options::dump, Want::NewOrFile)},
        {"--seed", "N", "seed the random numbers with N (default: from the system)", setSeed},
        {"--demo", nullptr,
         "play the built-in visit of the whole game: in the window at real speed, or headless with "
         "screenshots",
         turns(&Options::demo, true)},
        {"--record", "FILE",
         "write the session's input to FILE as a script that --script plays back to the same trace",
         text(&Options::record)},
        {"--monkey", "SECONDS",
         "headless: a random player (seeded by --seed) plays for SECONDS of game time, then sums up; exit "
         "code 3 "
         "if the game froze",
         setMonkey},
        {"--data-dir", "DIR", "keep the saved game in DIR (default: the user's data folder)",
         path(&Options::dataDir, Want::NewOrFolder, Unreachable::LeftToTheStore)},
        // A mistyped folder would otherwise give a silent, blank game.
        {"--assets", "DIR", "load images, sounds and fonts from DIR", path(&Options::assets, Want::Folder)},
        {"--language", "CODE",
         "two-letter language of the device (see below; default: from the system locale)", setLanguage},
        {"--screen", "NAME", "open this screen after launch instead of the loading screen (see below)",
         setScreen},
        {"--exit-answer", "stay|leave", "headless answer to the leave-the-game question (default: stay)",
         setExitAnswer},
        {"--rate-link", "URL", "open URL when the game asks for its rating page (default: only a log line)",
         text(&Options::rateLink)},
        {"--share-link", "URL", "open URL when the game offers to share it", text(&Options::shareLink)},
        {"--more-games-link", "URL", "open URL when the game shows more games",
         text(&Options::moreGamesLink)},
        {"--out", "DIR", "folder for the built-in demo's screenshots (default: quillora-demo)",
         path(&Options::outDir, Want::NewOrFolder)},
        {"--engine-demo", nullptr, "run the engine's demo scene instead of the game",
         turns(&Options::engineDemo, true)},
        {"--stats", nullptr,
         "at the end, print frame times (median, 99th percentile, worst and its screen), draw calls and "
         "texture uploads per frame, peak memory and the time to the first frame",
         turns(&Options::stats, true)},
        {"--frames", "N",
         "end the run after N frames (with --stats: measure a start-up or a stretch of play)", setFrames},
        {"--no-hints", nullptr,
         "leave out the hand that shows a child who stops in an activity what to do next",
         turns(&Options::hints, false)},
        {"--verbose", nullptr, "copy every log line to standard error", turns(&Options::verbose, true)},
        {"--help", nullptr, "show this list", turns(&Options::help, true), "-h"},
    };
    return table;
}

}  // namespace

// Later arguments win: "--seed 1 --seed 2" leaves 2. After an error the result still holds the
// options stored before it, so a caller must look at error first. --help does not end the parsing,
// so a bad flag after it is still an error.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Flag* flag = nullptr;
        // Names are compared whole, so "--seed=5" is an unknown flag; the value has to be an
        // argument of its own.
        for (const Flag& f : flags())
            if (arg == f.name || (f.shortName && arg == f.shortName)) flag = &f;
        if (!flag) {
            result.error = "unknown flag " + echoed(arg) + " (see --help)";
            return result;
        }
        std::string value;
        if (flag->argument) {
            if (i + 1 >= args.size()) {
                result.error = std::string(flag->name) + " needs " + flag->argument;
                return result;
            }
            // Takes the next argument whatever it looks like and steps over it: in "--script
            // --headless" the second word is the file name, not a switch.
            value = args[++i];
        }
        if (std::string problem = flag->apply(result.options, value); !problem.empty()) {
            result.error = std::string(flag->name) + " " + problem + ", got " + echoed(value);
            // A relative path is looked for from the folder the program runs in: name it.
            std::error_code ec;
            // A switch has a null argument, from which a string_view must not be built, hence the
            // empty text.
            const std::string_view kind = flag->argument ? flag->argument : "";
            if ((kind == "FILE" || kind == "DIR") && fs::path(value).is_relative() && value != "-") {
                const fs::path here = fs::current_path(ec);
                // When the current folder cannot be read, only this addition is dropped; the error
                // itself stands.
                if (!ec) result.error += " (in " + echoed(here.string()) + ")";
            }
            return result;
        }
    }
    return result;
}

std::string helpText() {
    std::string text = "usage: quillora [flags]\n\n";
    for (const Flag& f : flags()) {
        std::string left = std::string("  ") + f.name + (f.argument ? std::string(" ") + f.argument : "");
        // Pads the first column to 30 characters, or to two past a longer entry, so the help never
        // touches the flag: "  --seed N" is 10 long and gets 20 spaces. The type is spelled out
        // because size() and 30 differ in type and std::max would not deduce one.
        left.resize(std::max<std::size_t>(left.size() + 2, 30), ' ');
        text += left + f.help + (f.shortName ? std::string(" (also ") + f.shortName + ")" : "") + "\n";
    }
    // The language list comes from the function that setLanguage() uses in its error, and the
    // screen list from the one in setScreen(), so neither has to be kept up to date here.
    text +=
        "\nScript commands (canvas units, origin bottom left): tap X Y, down X Y, move X Y, up X Y,\n"
        "drag X1 Y1 X2 Y2 STEPS, key back, wait SECONDS, shot NAME.png, dump NAME.json (dump - : stdout).\n"
        "A recording adds at FRAME down|move|up X Y, at FRAME key back, dt FRAME SECONDS, until FRAME,\n"
        "and starts with seed N, language CODE, screen NAME and store KEY VALUE lines.\n"
        "In the window a script plays at real speed and skips its shot lines (screenshots are headless).\n"
        "Headless with no script (or no display at all) plays the built-in demo visit.\n"
        "Screens for --screen: " +
        firstScreenNames() + ".\nLanguages for --language: " + languageCodes() + ".\n";
    return text;
}

}  // namespace desktop
