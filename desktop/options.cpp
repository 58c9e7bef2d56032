#include "desktop/options.h"

#include <charconv>
#include <filesystem>
#include <functional>

#include "desktop/screens.h"

namespace desktop {

namespace {

struct Flag {
    const char* name;
    const char* argument;  // null for a switch
    const char* help;
    // Stores the argument; returns an error text, empty when it was accepted.
    std::function<std::string(Options&, const std::string&)> apply;
};

std::string setText(std::string& field, const std::string& value) {
    if (value.empty()) return "needs a non-empty value";
    field = value;
    return {};
}

const std::vector<Flag>& flags() {
    static const std::vector<Flag> table{
        {"--headless", nullptr, "run without a window at a fixed 60 frames a second, as fast as possible",
         [](Options& o, const std::string&) { return (o.headless = true, std::string{}); }},
        {"--script", "FILE",
         "play the commands of FILE (\"-\": read them from standard input as they arrive)",
         [](Options& o, const std::string& v) { return setText(o.script, v); }},
        {"--trace", "FILE",
         "write one JSON line per event (log line, sound, host call, store write, scene, input)",
         [](Options& o, const std::string& v) { return setText(o.trace, v); }},
        {"--dump", "FILE", "write the scene tree as JSON when the run ends (\"-\": standard output)",
         [](Options& o, const std::string& v) { return setText(o.dump, v); }},
        {"--seed", "N", "seed the random numbers with N (default: from the system)",
         [](Options& o, const std::string& v) {
             std::uint64_t n = 0;
             auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
             if (ec != std::errc{} || end != v.data() + v.size()) return std::string("needs a whole number");
             o.seed = n;
             return std::string{};
         }},
        {"--record", "FILE",
         "write the session's input to FILE as a script that --script plays back to the same trace",
         [](Options& o, const std::string& v) { return setText(o.record, v); }},
        {"--monkey", "SECONDS",
         "headless: a random player (seeded by --seed) plays for SECONDS of game time, then sums up",
         [](Options& o, const std::string& v) {
             double s = 0;
             auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
             if (ec != std::errc{} || end != v.data() + v.size() || !(s > 0) || s > 1e6)
                 return std::string("needs a number of seconds above 0 and at most 1000000");
             o.monkeySeconds = s;
             return std::string{};
         }},
        {"--data-dir", "DIR", "keep the saved game in DIR (default: the user's data folder)",
         [](Options& o, const std::string& v) { return setText(o.dataDir, v); }},
        {"--assets", "DIR", "load images, sounds and fonts from DIR",
         [](Options& o, const std::string& v) {
             // A mistyped folder would otherwise give a silent, blank game.
             if (!std::filesystem::is_directory(v)) return std::string("needs an existing folder");
             return setText(o.assets, v);
         }},
        {"--language", "CODE", "two-letter language of the device (default: from the system locale)",
         [](Options& o, const std::string& v) {
             if (v.size() < 2 || v.size() > 3) return std::string("needs a language code such as en or de");
             o.language = v;
             return std::string{};
         }},
        {"--screen", "NAME", "open this screen after launch instead of the loading screen (see below)",
         [](Options& o, const std::string& v) {
             if (!isFirstScreen(v)) return "must be one of " + firstScreenNames();
             o.screen = v;
             return std::string{};
         }},
        {"--exit-answer", "stay|leave", "headless answer to the leave-the-game question (default: stay)",
         [](Options& o, const std::string& v) {
             if (v == "stay") return (o.exitAnswer = ExitAnswer::Stay, std::string{});
             if (v == "leave") return (o.exitAnswer = ExitAnswer::Leave, std::string{});
             return std::string("must be stay or leave");
         }},
        {"--rate-link", "URL", "open URL when the game asks for its rating page (default: only a log line)",
         [](Options& o, const std::string& v) { return setText(o.rateLink, v); }},
        {"--share-link", "URL", "open URL when the game offers to share it",
         [](Options& o, const std::string& v) { return setText(o.shareLink, v); }},
        {"--more-games-link", "URL", "open URL when the game shows more games",
         [](Options& o, const std::string& v) { return setText(o.moreGamesLink, v); }},
        {"--out", "DIR", "folder for the built-in demo's screenshots (default: quillora-demo)",
         [](Options& o, const std::string& v) { return setText(o.outDir, v); }},
        {"--engine-demo", nullptr, "run the engine's demo scene instead of the game",
         [](Options& o, const std::string&) { return (o.engineDemo = true, std::string{}); }},
        {"--verbose", nullptr, "copy every log line to standard error",
         [](Options& o, const std::string&) { return (o.verbose = true, std::string{}); }},
        {"--help", nullptr, "show this list",
         [](Options& o, const std::string&) { return (o.help = true, std::string{}); }},
    };
    return table;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Flag* flag = nullptr;
        for (const Flag& f : flags())
            if (arg == f.name) flag = &f;
        if (!flag) {
            result.error = "unknown flag '" + arg + "' (see --help)";
            return result;
        }
        std::string value;
        if (flag->argument) {
            if (i + 1 >= args.size()) {
                result.error = std::string(flag->name) + " needs " + flag->argument;
                return result;
            }
            value = args[++i];
        }
        if (std::string problem = flag->apply(result.options, value); !problem.empty()) {
            result.error = std::string(flag->name) + " " + problem + ", got '" + value + "'";
            return result;
        }
    }
    return result;
}

std::string helpText() {
    std::string text = "usage: quillora [flags]\n\n";
    for (const Flag& f : flags()) {
        std::string left = std::string("  ") + f.name + (f.argument ? std::string(" ") + f.argument : "");
        left.resize(std::max<std::size_t>(left.size() + 2, 30), ' ');
        text += left + f.help + "\n";
    }
    text +=
        "\nScript commands (canvas units, origin bottom left): tap X Y, down X Y, move X Y, up X Y,\n"
        "drag X1 Y1 X2 Y2 STEPS, key back, wait SECONDS, shot NAME.png, dump NAME.json (dump - : stdout).\n"
        "A recording adds at FRAME down|move|up X Y, at FRAME key back, dt FRAME SECONDS, until FRAME,\n"
        "and starts with seed N, language CODE, screen NAME and store KEY VALUE lines.\n"
        "Headless with no script (or no display at all) plays the built-in demo visit.\n"
        "Screens for --screen: " +
        firstScreenNames() + ".\n";
    return text;
}

}  // namespace desktop
