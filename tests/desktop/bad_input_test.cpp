// What the fault runs found in the real binary: paths that could not be checked aborted it, a damaged
// image froze it for good (deaf to SIGTERM), and bad input was echoed whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "run_program.h"

using desktoptest::lines;
using desktoptest::readFile;
using desktoptest::Running;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

namespace fs = std::filesystem;

// The built assets, each file linked into a fresh folder, with Play-Button.png (on the first screens)
// cut to `keep` bytes.
void damagedAssets(const TempDir& dir, std::size_t keep) {
    // Links each asset on its own instead of linking the whole folder, so that one entry can be
    // swapped for a cut copy while the others still lead to the built files.
    fs::create_directories(dir / "assets");
    for (const auto& entry : fs::directory_iterator(QUILLORA_ASSET_DIR))
        fs::create_symlink(entry.path(), dir / "assets" / entry.path().filename());
    const std::string whole = readFile(fs::path(QUILLORA_ASSET_DIR) / "Play-Button.png");
    // Removes only the link. It has to go before the write: writing through it would reach the
    // built Play-Button.png and cut that for every later run.
    fs::remove(dir / "assets" / "Play-Button.png");
    dir.write("assets/Play-Button.png", whole.substr(0, keep));
}

TEST(QuilloraBadInput, EveryPathThatCannotBeUsedIsAUsageErrorNeverAnAbort) {
    TempDir dir;
    // The two links point at each other, so resolving either one goes round until the system gives
    // up with its "too many levels" error. The first can be made before its target exists, because
    // a symlink's target is not checked.
    fs::create_symlink(dir / "loop-b", dir / "loop-a");
    fs::create_symlink(dir / "loop-a", dir / "loop-b");
    fs::create_directories(dir / "closed");
    fs::permissions(dir / "closed", fs::perms::none);
    dir.write("plain", "x");
    // One name of 5000 characters is past the usual 255-byte limit for a file name, so the system
    // refuses even to look it up. That is a different answer from "does not exist".
    const std::string longName = (dir / std::string(5000, 'a')).string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
        bool needsNonRoot = false;
    };
    // Each `says` is the start of the message after "quillora: ". Some entries stop at "cannot be
    // checked" and leave the system's reason open.
    const Case cases[] = {
        {{"--assets", longName}, "--assets cannot be checked (File name too long)"},
        {{"--assets", (dir / "loop-a").string()},
         "--assets cannot be checked (Too many levels of symbolic links)"},
        {{"--assets", (dir / "closed").string()}, "--assets is a folder this user may not enter", true},
        {{"--assets", (dir / "plain").string()}, "--assets needs a folder, not a file"},
        {{"--script", dir.path().string()}, "--script needs a file, not a folder"},
        {{"--script", (dir / "none.txt").string()}, "--script needs an existing file"},
        {{"--script", (dir / "loop-a").string()}, "--script cannot be checked"},
        {{"--data-dir", (dir / "plain").string()}, "--data-dir needs a folder, not a file"},
        {{"--trace", dir.path().string()}, "--trace needs a file, not a folder"},
        {{"--dump", (dir / "loop-a").string()}, "--dump cannot be checked"},
        {{"--out", longName}, "--out cannot be checked"},
    };
    // Root enters every folder: that case runs as the user nobody.
    const std::vector<std::string> asNobody{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                            "--clear-groups"};
    for (const Case& c : cases) {
        const bool changeUser = c.needsNonRoot && geteuid() == 0;
        // Without setpriv a root run cannot drop its rights, so just this case is skipped and the
        // loop goes on with the others.
        if (changeUser && access(asNobody[0].c_str(), X_OK) != 0) continue;
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = runQuillora(args, {}, {}, changeUser ? asNobody : std::vector<std::string>{});
        EXPECT_EQ(r.exitCode, 2) << c.says << ": " << r.err;
        // rfind with position 0 can match only at the very start, so this is a starts-with test:
        // nothing may be printed before the message.
        EXPECT_EQ(r.err.rfind(std::string("quillora: ") + c.says, 0), 0u) << r.err;
        EXPECT_LT(r.err.size(), 400u) << "the 5000-character name is not echoed whole";
    }
    // Gives the owner access again: a folder without permissions cannot be listed by an ordinary
    // user, which a recursive removal needs.
    fs::permissions(dir / "closed", fs::perms::owner_all);
}

TEST(QuilloraBadInput, AHugeBadNumberIsEchoedCutShort) {
    TempDir dir;
    // 20 << 20 is 20971520 sevens, and the x makes it 20971521 characters, the count the message
    // must give. The x also keeps the word from being a number at all.
    dir.write("s.txt", "tap " + std::string(20 << 20, '7') + "x 5\n");
    const auto r = runQuillora({"--headless", "--engine-demo", "--script", (dir / "s.txt").string(),
                                "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("s.txt:1: '777"), std::string::npos) << r.err.substr(0, 300);
    EXPECT_NE(r.err.find("(20971521 characters) is not a number"), std::string::npos) << r.err.substr(0, 300);
    EXPECT_LT(r.err.size(), 1000u);
}

TEST(QuilloraBadInput, ACutImageCostsOneLineAndTheGamePlaysOn) {
    // Each length gets its own folder and its own process, so what one cut does cannot hide or
    // cause what another does.
    for (std::size_t keep : {41, 43, 45, 200}) {
        SCOPED_TRACE(keep);
        TempDir dir;
        damagedAssets(dir, keep);
        dir.write("s.txt", "wait 12\n");
        Running run({"--headless", "--assets", (dir / "assets").string(), "--script",
                     (dir / "s.txt").string(), "--data-dir", dir.path().string(), "--trace",
                     (dir / "t.jsonl").string()});
        // The wait has a limit, so a program stuck on the image fails here instead of holding up
        // the whole test run.
        EXPECT_EQ(run.waitFor(120), 0) << run.err().substr(0, 2000);
        const auto err = lines(run.err());
        // Must stop the test on failure, since err[0] is read next and an empty list has no first
        // line.
        ASSERT_EQ(err.size(), 1u) << run.err().substr(0, 2000);
        EXPECT_EQ(err[0].rfind("quillora: image broken: Play-Button.png (it is cut short", 0), 0u) << err[0];
        // The game went on past the loading screen to the main menu.
        EXPECT_NE(readFile(dir / "t.jsonl").find("replace HelloWorld"), std::string::npos);
    }
}

TEST(QuilloraBadInput, SigtermAndSigintEndARunThatLoadedADamagedImage) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        damagedAssets(dir, 43);
        dir.write("s.txt", "wait 3600\nwait 3600\nwait 3600\n");
        Running run({"--headless", "--assets", (dir / "assets").string(), "--script",
                     (dir / "s.txt").string(), "--data-dir", dir.path().string(), "--trace",
                     (dir / "t.jsonl").string(), "--dump", (dir / "end.json").string()});
        // Polls the trace every 0.1 s, at most 600 times, so for about a minute. A signal sent
        // before the image was reached would prove nothing about a run that had loaded it.
        for (int tenths = 0;
             tenths < 600 && readFile(dir / "t.jsonl").find("Play-Button.png") == std::string::npos; ++tenths)
            usleep(100'000);
        // The loop also ends when its time is up, so the full message is checked before the signal
        // goes out.
        ASSERT_NE(readFile(dir / "t.jsonl").find("image broken: Play-Button.png"), std::string::npos);
        run.signal(sig);
        // Ended within a frame, as a closed window ends: the dump of the end is written.
        EXPECT_EQ(run.waitFor(10), 0) << run.err();
        EXPECT_NE(readFile(dir / "end.json").find("\"class\""), std::string::npos);
    }
}

}  // namespace
