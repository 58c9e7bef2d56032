// The real quillora binary from the outside: its flags, its scripts and what a headless run leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

using desktoptest::lines;
using desktoptest::readFile;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

// True when a single line holds all the parts, in whatever order. Parts spread over two lines do
// not count: {"input", "key back"} needs both in the same trace entry.
bool hasLine(const std::string& text, std::initializer_list<std::string> parts) {
    for (const std::string& l : lines(text))
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const std::string& p) { return l.find(p) != std::string::npos; }))
            return true;
    return false;
}

TEST(QuilloraCommandLine, HelpListsEveryFlag) {
    const auto r = runQuillora({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag :
         {"--headless", "--script", "--trace", "--dump", "--seed", "--data-dir", "--assets", "--verbose",
          "--help", "--language", "--exit-answer", "--engine-demo", "--out", "--screen", "--rate-link",
          "--share-link", "--more-games-link", "--record", "--monkey"})
        EXPECT_TRUE(hasLine(r.out, {std::string("  ") + flag + " "}) ||
                    hasLine(r.out, {std::string("  ") + flag}))
            << flag << " missing from:\n"
            << r.out;
}

TEST(QuilloraCommandLine, BadFlagsAreUsageErrorsNamingTheFlag) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    // The kinds of mistake differ: an unknown flag, a value of the wrong form, a value left out, a
    // folder that is not there, a number out of range (--monkey 0) and two flags that exclude each
    // other (--monkey with --script).
    const std::array cases{
        Case{{"--bogus"}, "--bogus"},
        Case{{"--headless", "--seed", "twelve"}, "--seed"},
        Case{{"--headless", "--script"}, "--script"},
        Case{{"--exit-answer", "maybe"}, "--exit-answer"},
        Case{{"--language", "english"}, "--language"},
        Case{{"--headless", "--assets", "/no/such/folder"}, "--assets"},
        Case{{"--headless", "--monkey", "0"}, "--monkey"},
        Case{{"--headless", "--monkey", "10", "--script", "-"}, "--monkey"},
    };
    for (const Case& c : cases) {
        const auto r = runQuillora(c.args);
        // Code 2 stands for a command line or script that is refused; a failure to open the window
        // or make the output folder gives 1 in the other tests.
        EXPECT_EQ(r.exitCode, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

// A relative path is looked for from the folder the program was started in, and a message about it
// names that folder; an absolute path or a value that is no path needs no such note.
TEST(QuilloraCommandLine, AMissingRelativePathNamesTheFolderItWasLookedFor) {
    // The program is started from this process's own folder, so that folder is the one its message
    // has to name.
    const std::string here = std::filesystem::current_path().string();
    const auto relative = runQuillora({"--headless", "--script", "no-such-script.txt"});
    EXPECT_EQ(relative.exitCode, 2);
    EXPECT_NE(relative.err.find("got 'no-such-script.txt' (in '" + here + "')"), std::string::npos)
        << relative.err;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--script", "/no/such/script.txt"},
          std::vector<std::string>{"--headless", "--seed", "twelve"}}) {
        const auto r = runQuillora(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.find(" (in '"), std::string::npos) << r.err;
    }
}

TEST(QuilloraCommandLine, BadScriptLinesStopTheRunWithTheirLineNumber) {
    // Some of these parse as floating-point numbers and must be refused all the same, such as nan
    // and 1e300. Others have the right form but an impossible value: `drag 0 0 10 10 0` asks for a
    // move in zero steps, `wait -1` for a negative time.
    for (const char* bad :
         {"tap 1", "jump 1 2", "tap x 2", "tap nan 3", "tap 1e300 5", "drag 0 0 10 10 0", "wait -1",
          "wait 99999", "key home", "shot picture.jpg", "dump", "at 0 down 1 2", "at 5 shot a.png", "until x",
          "dt 5 0", "store k 1.5", "seed 4", "screen attic", "language english"}) {
        TempDir dir;
        dir.write("s.txt", std::string("# a comment\nwait 0.1\n") + bad + "\ntap 10 10\n");
        const auto r =
            runQuillora({"--headless", "--engine-demo", "--script", (dir / "s.txt").string(), "--data-dir",
                         dir.path().string(), "--trace", (dir / "t.jsonl").string()});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("s.txt:3: "), std::string::npos) << bad << ": " << r.err;
        // Checked before anything ran: the good line after it was never played.
        EXPECT_FALSE(hasLine(readFile(dir / "t.jsonl"), {"touch down 10.00 10.00"})) << bad;
    }
}

TEST(QuilloraCommandLine, HeadlessScriptPlaysTheDemoAndLeavesTraceShotAndDump) {
    TempDir dir;
    dir.write("s.txt", "wait 0.5\ntap 384 700\nkey back\nshot " + (dir / "shot.png").string() + "\ndump " +
                           (dir / "tree.json").string() + "\n");
    const auto r = runQuillora({"--headless", "--engine-demo", "--seed", "7", "--script",
                                (dir / "s.txt").string(), "--trace", (dir / "t.jsonl").string(), "--data-dir",
                                dir.path().string(), "--dump", (dir / "end.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string trace = readFile(dir / "t.jsonl");
    // The "input" entries show what the script fed in; the "demo" entries below show that the same
    // touch and key reached the layer. Both are needed to prove the whole path.
    EXPECT_TRUE(hasLine(trace, {"input", "touch down 384.00 700.00"})) << trace;
    EXPECT_TRUE(hasLine(trace, {"input", "key back"}));
    EXPECT_TRUE(hasLine(trace, {"demo touch 384 700"}));
    EXPECT_TRUE(hasLine(trace, {"demo back key"}));
    // The trace holds one JSON object a line, so a line that starts with anything else would break
    // its readers.
    for (const std::string& l : lines(trace)) EXPECT_EQ(l.front(), '{') << l;
    EXPECT_GT(readFile(dir / "shot.png").size(), 1000u);
    EXPECT_NE(readFile(dir / "tree.json").find("demo_layer"), std::string::npos);
    EXPECT_NE(readFile(dir / "end.json").find("demo_layer"), std::string::npos)
        << "--dump at the end of the run";
}

// A drag puts the finger down at its start, moves it in even steps, one a frame, and lifts it at its end.
TEST(QuilloraCommandLine, AScriptDragMovesInEvenStepsAndLiftsTheFingerAtItsEnd) {
    TempDir dir;
    // Four steps from (100, 200) to (300, 400) are 50 a step on each axis, so the moves go to 150,
    // 200, 250 and 300 in x. The last move already stands on the end point, and the finger is
    // lifted there.
    dir.write("s.txt", "wait 0.2\ndrag 100 200 300 400 4\n");
    const auto r = runQuillora({"--headless", "--engine-demo", "--script", (dir / "s.txt").string(),
                                "--trace", (dir / "t.jsonl").string(), "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> touches;
    for (const std::string& l : lines(readFile(dir / "t.jsonl"))) {
        const auto at = l.find("touch ");
        // The demo layer logs its own "demo touch" lines, which also contain "touch ", so only
        // input entries are taken. The text is then cut at the next quote, which ends the JSON
        // string.
        if (at != std::string::npos && hasLine(l, {"input"}))
            touches.push_back(l.substr(at, l.find('"', at) - at));
    }
    EXPECT_EQ(touches, (std::vector<std::string>{"touch down 100.00 200.00", "touch move 150.00 250.00",
                                                 "touch move 200.00 300.00", "touch move 250.00 350.00",
                                                 "touch move 300.00 400.00", "touch up 300.00 400.00"}));
}

TEST(QuilloraCommandLine, ScriptFromStandardInputAnswersDumpsOnStandardOutput) {
    TempDir dir;
    const auto r =
        runQuillora({"--headless", "--engine-demo", "--script", "-", "--data-dir", dir.path().string()},
                    "wait 0.1\ndump -\ntap 384 600\nbogus\ntap 1 1\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("demo_layer"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("stdin:4: unknown command 'bogus'"), std::string::npos) << r.err;
}

// SDL picks its offscreen driver by itself when the display does not answer; forced here, the same.
TEST(QuilloraCommandLine, AWindowNoOneCanSeeIsAnErrorNotAnEndlessInvisibleRun) {
    TempDir dir;
    // The run leaves out --headless on purpose: the point is that a window was asked for and
    // cannot be seen.
    const auto r = runQuillora({"--engine-demo", "--data-dir", dir.path().string()}, {},
                               {"DISPLAY=:4093", "SDL_VIDEODRIVER=offscreen"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot open the window"), std::string::npos) << r.err;
    // The message has to offer the way out, which is to ask for a headless run.
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(QuilloraCommandLine, ADriverProgramLooksThenActsOneDumpAtATime) {
    TempDir dir;
    desktoptest::Conversation quillora(
        {"--headless", "--engine-demo", "--script", "-", "--data-dir", dir.path().string()});
    // Each answer is read before the next command is written, so it must come while input is still open.
    quillora.send("wait 0.1\ndump -\n");
    // Reads one line, so a whole dump must come as a single line and be flushed at once; otherwise
    // this read would wait while the program waits for its next command.
    const std::string before = quillora.readLine();
    EXPECT_NE(before.find("\"class\":\"Scene\""), std::string::npos) << before.substr(0, 200);
    EXPECT_NE(before.find("demo_menu"), std::string::npos) << quillora.err();
    quillora.send("tap 384 512\ndump -\n");  // the demo's button starts a transition
    // The dump follows the tap directly, so it catches the scene change under way: the root is now
    // the TransitionScene, no longer the plain Scene seen before.
    const std::string after = quillora.readLine();
    EXPECT_NE(after.find("\"class\":\"TransitionScene\""), std::string::npos) << after.substr(0, 200);
    EXPECT_EQ(quillora.finish(), 0) << quillora.err();
}

}  // namespace
