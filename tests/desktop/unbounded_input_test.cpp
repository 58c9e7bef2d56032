// Input without an end: a script that never ends its line or its file, and a pipe or a device put in
// place of a sound or the font. Each is a clear message, never a run that blocks or grows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "run_program.h"

using desktoptest::lines;
using desktoptest::readFile;
using desktoptest::Running;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

namespace fs = std::filesystem;

TEST(QuilloraUnboundedInput, AScriptThatNeverEndsItsLineIsRefused) {
    TempDir dir;
    const std::vector<std::string> fromZero{"/bin/sh", "-c", "exec \"$0\" \"$@\" < /dev/zero"};
    const struct {
        std::vector<std::string> script;
        std::vector<std::string> launcher;
        const char* says;
    } cases[] = {
        {{"--script", "/dev/zero"}, {}, "/dev/zero:1: the line is longer than 32 MiB"},
        {{"--script", "-"}, fromZero, "stdin:1: the line is longer than 32 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args{"--headless", "--data-dir", dir.path().string()};
        args.insert(args.end(), c.script.begin(), c.script.end());
        const auto r = runQuillora(args, {}, {}, c.launcher);
        EXPECT_EQ(r.exitCode, 2) << r.err.substr(0, 500);
        EXPECT_EQ(r.err, std::string(c.says) + "\n");
    }
}

// The built assets linked into a fresh folder, with the launch music and the description page's font
// replaced by what `make` puts at a path.
void assetsWith(const TempDir& dir, const std::string& name,
                const std::function<void(const fs::path&)>& make) {
    fs::create_directories(dir / "assets" / "fonts");
    for (const auto& entry : fs::directory_iterator(QUILLORA_ASSET_DIR))
        if (entry.path().filename() != "fonts")
            fs::create_symlink(entry.path(), dir / "assets" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLORA_ASSET_DIR) / "fonts"))
        fs::create_symlink(entry.path(), dir / "assets" / "fonts" / entry.path().filename());
    fs::remove(dir / "assets" / name);
    make(dir / "assets" / name);
}

TEST(QuilloraUnboundedInput, APipeOrADeviceInPlaceOfASoundOrTheFontIsSkippedWithAWarning) {
    const auto pipe = [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); };
    const auto zero = [](const fs::path& p) { fs::create_symlink("/dev/zero", p); };
    const struct {
        const char* what;
        std::string name;
        std::function<void(const fs::path&)> make;
        const char* screen;
        const char* says;
    } cases[] = {
        {"a pipe as the music", "sorrelwind.mp3", pipe, "menu",
         "quillora: cannot load music sorrelwind.mp3: it is not a file"},
        {"/dev/zero as the music", "sorrelwind.mp3", zero, "menu",
         "quillora: cannot load music sorrelwind.mp3: it is not a file"},
        {"a pipe as the font", "fonts/Marker Felt.ttf", pipe, "description",
         "quillora: font not found or not readable: fonts/Marker Felt.ttf"},
        {"/dev/zero as the font", "fonts/Marker Felt.ttf", zero, "description",
         "quillora: font not found or not readable: fonts/Marker Felt.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        assetsWith(dir, c.name, c.make);
        dir.write("s.txt", "wait 1\n");
        Running run({"--headless", "--assets", (dir / "assets").string(), "--screen", c.screen, "--script",
                     (dir / "s.txt").string(), "--data-dir", dir.path().string()});
        EXPECT_EQ(run.waitFor(60), 0) << run.err().substr(0, 2000);
        const auto err = lines(run.err());
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(err[0], c.says);
    }
}

}  // namespace
