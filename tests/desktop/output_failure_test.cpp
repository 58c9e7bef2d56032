// Outputs that cannot be written: a full disk, a name too long, a closed standard output, an
// immutable folder. Each is a message saying so and exit code 1 (2 for a flag that can never work),
// never a run that passes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/key_value_store.h"
#include "run_program.h"

using desktoptest::readFile;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

namespace fs = std::filesystem;

// Each row is one run of the program with a single bad flag. Standard error is compared whole, so
// an extra line fails the case just as a missing one does.
TEST(QuilloraOutputFailure, AnOutputThatCannotBeWrittenFailsTheRunWithAMessage) {
    TempDir dir;
    dir.write("s.txt", "wait 0.2\n");
    // One path component of 100000 characters is far over what a file system takes. The path also
    // holds the temporary folder's name, so the expected messages take their count from size() and
    // quote the first 120 characters of the full path.
    const std::string longName = (dir / std::string(100000, 'r')).string();
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    } cases[] = {
        {{"--trace", "/dev/full"},
         1,
         "quillora: cannot write the trace file /dev/full (No space left on device)\n"},
        {{"--record", "/dev/full"},
         1,
         "quillora: cannot write the recording /dev/full (No space left on device)\n"},
        {{"--record", longName},
         1,
         "quillora: cannot write the recording " + longName.substr(0, 120) + "… (" +
             std::to_string(longName.size()) + " characters) (File name too long)\n"},
        {{"--data-dir", longName},
         2,
         "quillora: --data-dir cannot be checked (File name too long), got '" + longName.substr(0, 120) +
             "…' (" + std::to_string(longName.size()) + " characters)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1].substr(0, 40));
        std::vector<std::string> args{"--headless", "--script", (dir / "s.txt").string()};
        // Cases about other outputs keep their saves in the temporary folder; the --data-dir case
        // brings its own value, so the flag is not given twice.
        if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", (dir / "saves").string()});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = runQuillora(args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.says);
    }
}

TEST(QuilloraOutputFailure, ADumpToAClosedStandardOutputSaysSo) {
    TempDir dir;
    dir.write("s.txt", "wait 0.2\ndump -\n");
    // The shell takes the first word after the command string as $0 and the rest as $@, closes
    // descriptor 1 and then becomes that program through exec, so the exit code is the program's
    // own.
    const std::vector<std::string> closedOut{"/bin/sh", "-c", "exec \"$0\" \"$@\" >&-"};
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--script", (dir / "s.txt").string()},
         (dir / "s.txt").string() + ":2: cannot write the dump to standard output (it is closed)\n"},
        {{"--script", (dir / "s.txt").string(), "--dump", "-"},
         (dir / "s.txt").string() + ":2: cannot write the dump to standard output (it is closed)\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--headless", "--data-dir", dir.path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = runQuillora(args, {}, {}, closedOut);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.says);
    }
}

// Sets or clears a folder's immutable attribute; false where the file system or the user cannot.
bool setImmutable(const fs::path& folder, bool on) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The current flags are read first so that the folder's other attributes survive: 0x80000
    // becomes 0x80010 when switched on and goes back when switched off. After a failed open or
    // read, the short circuit keeps the later ioctl from running.
    bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

TEST(QuilloraOutputFailure, AnImmutableSavesFolderIsSaidToBeImmutable) {
    TempDir dir;
    dir.write("s.txt", "wait 0.2\n");
    fs::create_directories(dir / "saves");
    // Setting the attribute takes a privilege as well as a file system that has it, so an ordinary
    // user's run usually skips here.
    if (!setImmutable(dir / "saves", true)) GTEST_SKIP() << "no immutable folders here";
    const auto r = runQuillora(
        {"--headless", "--script", (dir / "s.txt").string(), "--data-dir", (dir / "saves").string()});
    // Cleared before any check, because nothing in an immutable folder can be removed, nor the
    // folder itself.
    setImmutable(dir / "saves", false);
    // Unlike a trace or a recording, a saved game that cannot be written leaves the exit code at 0
    // and is only reported.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(
        r.err.find("cannot write " + (dir / "saves" / "quillora.db").string() + " (the folder is immutable)"),
        std::string::npos)
        << r.err;
    // The database does not exist yet in the new folder; its absence must not be given as the
    // reason.
    EXPECT_EQ(r.err.find("No such file"), std::string::npos) << r.err;
}

TEST(QuilloraOutputFailure, ARecordingPlaysBackEveryValueItWrites) {
    TempDir dir;
    {
        // The inner block ends the store's life before the program opens the same file.
        auto store = eng::KeyValueStore::open((dir / "saves" / "quillora.db").string());
        store->setInteger("temp", 1);
        store->setInteger("temp2", 1);
        // The lowest int is written as a subtraction because 2147483648 alone does not fit an int.
        store->setInteger("set_language", -2147483647 - 1);
        store->flush();
    }
    dir.write("s.txt", "wait 0.2\n");
    auto r = runQuillora({"--headless", "--script", (dir / "s.txt").string(), "--data-dir",
                          (dir / "saves").string(), "--record", (dir / "r.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(readFile(dir / "r.txt").find("store set_language -2147483648\n"), std::string::npos);
    // No --data-dir here: the values come from the recording's own store lines, and the empty
    // standard error shows that even the lowest int was read back without complaint.
    r = runQuillora({"--headless", "--script", (dir / "r.txt").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(QuilloraOutputFailure, AScriptWithAByteOrderMarkPlays) {
    TempDir dir;
    // The three bytes are the UTF-8 byte order mark. The dump on the second line proves that the
    // script was played past its marked first line.
    dir.write("s.txt", "\xEF\xBB\xBFwait 0.2\ndump -\n");
    const auto r =
        runQuillora({"--headless", "--script", (dir / "s.txt").string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"class\""), std::string::npos);
}

}  // namespace
