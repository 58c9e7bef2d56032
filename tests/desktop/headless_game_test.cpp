// Headless runs of the game itself: the built-in visit of every screen, and the exit question
// answered from the command line.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "desktop/demo_visit.h"
#include "run_program.h"

namespace fs = std::filesystem;
using desktoptest::readFile;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

TEST(QuilloraHeadless, WithoutAScriptTheVisitWritesEveryScreenAndAContactSheet) {
    struct Case {
        std::vector<std::string> extra;
        std::size_t stops;
    };
    // The expected counts come from the visit lists themselves, so adding a stop to a visit needs
    // no change here.
    for (const Case& c : {Case{{}, desktop::gameVisit().size()},
                          Case{{"--engine-demo"}, desktop::engineDemoVisit().size()}}) {
        TempDir dir;
        std::vector<std::string> args{"--headless", "--out", (dir / "shots").string(), "--data-dir",
                                      dir.path().string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto r = runQuillora(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::size_t screenshots = 0;
        // The contact sheet lies in the same folder but is no stop of the visit, and files that
        // are not PNGs do not count either. Counting them would make the total miss the number of
        // stops.
        for (const auto& entry : fs::directory_iterator(dir / "shots"))
            if (entry.path().extension() == ".png" && entry.path().filename() != "contact-sheet.png")
                ++screenshots;
        EXPECT_EQ(screenshots, c.stops);
        EXPECT_GT(fs::file_size(dir / "shots" / "contact-sheet.png"), 1000u);
        EXPECT_NE(r.out.find((dir / "shots").string()), std::string::npos)
            << "says where they are: " << r.out;
    }
}

// Without a display the program says in one line why it plays headless, and what plays: the demo
// visit, the script or the random player; asked for headless, it does not.
TEST(QuilloraHeadless, WithoutADisplayItSaysWhyAndWhatPlaysHeadless) {
    TempDir dir;
    dir.write("s.txt", "wait 0.1\n");
    // Both are blanked, since either one alone, X11's or Wayland's, could still lead to a display
    // on the machine that runs the tests.
    const std::vector<std::string> noDisplay{"DISPLAY=", "WAYLAND_DISPLAY="};
    const std::vector<std::string> args{"--engine-demo", "--out", (dir / "shots").string(), "--data-dir",
                                        dir.path().string()};
    struct Case {
        std::vector<std::string> extra;
        const char* said;
    };
    for (const Case& c : {Case{{}, "so the built-in demo visit plays headless"},
                          Case{{"--script", (dir / "s.txt").string()}, "so the script plays headless"},
                          Case{{"--monkey", "0.5", "--seed", "1"}, "so the random player plays headless"}}) {
        std::vector<std::string> all = args;
        all.insert(all.end(), c.extra.begin(), c.extra.end());
        const auto unasked = runQuillora(all, {}, noDisplay);
        ASSERT_EQ(unasked.exitCode, 0) << unasked.err;
        // Other messages may share the error stream, so only lines about the display are counted.
        // Exactly one is allowed, and it must name what plays in this case.
        int lines = 0;
        for (const std::string& l : desktoptest::lines(unasked.err))
            if (l.find("no display") != std::string::npos) {
                ++lines;
                EXPECT_NE(l.find(c.said), std::string::npos) << l;
            }
        EXPECT_EQ(lines, 1) << unasked.err;
    }

    // The same run with the same blank display, but asked for headless: the explanation would now
    // be noise, so it must be gone.
    std::vector<std::string> asked = args;
    asked.insert(asked.begin(), "--headless");
    const auto r = runQuillora(asked, {}, noDisplay);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
}

TEST(QuilloraHeadless, TheVisitLeavesThePlayersOwnSavedGameAlone) {
    TempDir home;
    // No --data-dir is given below, so the program would fall back on the user's own data folder.
    // Both variables that lead there point into the temporary home, which keeps the real one out
    // of the test.
    const std::vector<std::string> env{"XDG_DATA_HOME=" + home.path().string(),
                                       "HOME=" + home.path().string()};
    // The second run starts with whatever the first one left behind.
    for (int run = 0; run < 2; ++run) {
        const auto r = runQuillora({"--headless", "--out", (home / "shots").string()}, {}, env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // Searches the whole home, not one expected place, so a saved game written anywhere below it
    // is found.
    for (const auto& entry : fs::recursive_directory_iterator(home.path()))
        EXPECT_NE(entry.path().filename(), "quillora.db") << entry.path();
}

TEST(QuilloraHeadless, AFolderThatCannotKeepTheGameIsSaidAndThePlayGoesOn) {
    TempDir dir;
    dir.write("file", "");
    dir.write("s.txt", "wait 0.1\n");
    // "file" is a plain file, so no folder can be made below it, whoever runs the test.
    const auto r = runQuillora({"--headless", "--data-dir", (dir / "file" / "saves").string(), "--script",
                                (dir / "s.txt").string()});
    // Unlike an --out folder that cannot be made, which ends the run with 1, this one costs only
    // the saved game: the script is still played to its end.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Said once, with what to do.
    int named = 0;
    // The comparison adds 1 for a line that names the folder and 0 for any other.
    for (const std::string& l : desktoptest::lines(r.err))
        named += l.find((dir / "file" / "saves").string() + " cannot be created") != std::string::npos;
    EXPECT_EQ(named, 1) << r.err;
    EXPECT_EQ(desktoptest::lines(r.err).size(), 2u) << r.err;
    EXPECT_NE(r.err.find("give --data-dir a folder this user can write"), std::string::npos) << r.err;
}

TEST(QuilloraHeadless, BackKeyOnTheLoadingScreenAsksAndTheAnswerDecides) {
    struct Case {
        const char* answer;
        bool leaves;
    };
    for (const Case& c : std::array{Case{"stay", false}, Case{"leave", true}}) {
        TempDir dir;
        // The tap comes a second after the back key and serves as a marker: its touch is in the
        // trace only if the game was still running by then.
        dir.write("s.txt", "wait 1\nkey back\nwait 1\ntap 100 100\n");
        const auto r =
            runQuillora({"--headless", "--exit-answer", c.answer, "--script", (dir / "s.txt").string(),
                         "--trace", (dir / "t.jsonl").string(), "--data-dir", dir.path().string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string trace = readFile(dir / "t.jsonl");
        EXPECT_NE(trace.find("extiDialog ()V"), std::string::npos) << c.answer;
        // Comparing with `leaves` checks both directions: with "leave" the line must be there,
        // with "stay" it must not.
        EXPECT_EQ(trace.find("host: the player leaves the game") != std::string::npos, c.leaves) << c.answer;
        // Leaving ends the run at once: the rest of the script is not played.
        EXPECT_EQ(trace.find("touch down 100.00 100.00") == std::string::npos, c.leaves) << c.answer;
    }
}

// The back key and a press on the hub's video button in one frame: the main menu that follows hears
// the play button three seconds later, and the hub it leads to hears the back key.
TEST(QuilloraHeadless, ABackKeyWithAVideoPressLeavesTheMainMenuWorking) {
    TempDir dir;
    // `at` names a frame, so the back key and the press both fall in frame 130 and the release in
    // 131. At 60 frames a second the wait of 3 seconds is 180 frames, and 131 + 180 = 311 is the
    // frame in which the play button must answer.
    dir.write("s.txt",
              "wait 2\nat 130 key back\nat 130 down 720 968\nat 131 up 720 968\nwait 3\ntap 384 200\nwait "
              "2\nkey back\nwait 2\n");
    const auto r = runQuillora({"--headless", "--screen", "hub", "--script", (dir / "s.txt").string(),
                                "--trace", (dir / "t.jsonl").string(), "--data-dir", dir.path().string(),
                                "--exit-answer", "leave"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string trace = readFile(dir / "t.jsonl");
    // The searches spell out frame, kind and text in the order the trace writes them, so a change
    // to that format or to the script's timing has to be followed here.
    const std::size_t menu = trace.find("\"frame\":130,\"kind\":\"scene\",\"text\":\"replace HelloWorld\"");
    const std::size_t hub =
        trace.find("\"frame\":311,\"kind\":\"scene\",\"text\":\"transition MoveInLeft level_screen\"");
    const std::size_t back =
        trace.find("\"frame\":433,\"kind\":\"log\",\"text\":\"You pressed back button\"");
    ASSERT_NE(menu, std::string::npos) << trace.substr(0, 4000);
    EXPECT_NE(hub, std::string::npos) << "the main menu's play button did nothing";
    EXPECT_NE(back, std::string::npos) << "the hub did not hear the back key";
    // Offsets in the trace stand for order in time. A line that was not found gives npos, the
    // largest value, and would pass as "later", which is why each is first compared with npos.
    EXPECT_LT(menu, hub);
    EXPECT_LT(hub, back);
}

TEST(QuilloraHeadless, ScreenFlagOpensTheDescriptionPageWhichLeadsHome) {
    TempDir dir;
    dir.write("s.txt", "wait 0.5\ndump -\ntap 75 940\nwait 0.5\ndump -\n");
    const auto r = runQuillora({"--headless", "--screen", "description", "--script", (dir / "s.txt").string(),
                                "--trace", (dir / "t.jsonl").string(), "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Both dumps go to standard output one after the other, so the page's text must come first and
    // the main menu only after the tap. Were the menu already in the first dump, its offset would
    // be the smaller one.
    const std::size_t home = r.out.find("\"class\":\"HelloWorld\"");
    const std::size_t page = r.out.find("\"name\":\"text_line_9\"");
    ASSERT_NE(page, std::string::npos) << r.out.substr(0, 2000);
    EXPECT_NE(home, std::string::npos);
    EXPECT_LT(page, home);
    const std::string trace = readFile(dir / "t.jsonl");
    // The dumps show only the nodes on screen; a call to the host and a sound can be seen in the
    // trace alone.
    EXPECT_NE(trace.find("AppLovin_FullAd ()V"), std::string::npos);
    EXPECT_NE(trace.find("play_btn.mp3"), std::string::npos);
}

TEST(QuilloraHeadless, UnknownScreenIsAUsageErrorListingTheScreens) {
    const auto r = runQuillora({"--headless", "--screen", "attic"});
    EXPECT_EQ(r.exitCode, 2);
    // One real screen name in the message is enough to show that the choices are listed, and the
    // test need not follow the list as it grows.
    EXPECT_NE(r.err.find("description"), std::string::npos) << r.err;
}

}  // namespace
