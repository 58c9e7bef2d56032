// The game as a Linux user gets it: `cmake --install` to a prefix of its own, moved elsewhere and run
// with the build tree out of reach; the Debian package's control data and file list; the manual page
// against the program's own list of flags.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "run_program.h"

namespace fs = std::filesystem;
using desktoptest::lines;
using desktoptest::readFile;
using desktoptest::RunResult;
using desktoptest::TempDir;

namespace {

// Runs a program (its full path first) with the given "NAME=value" variables, waiting for its end.
RunResult run(const std::vector<std::string>& command, const std::vector<std::string>& environment = {}) {
    TempDir io;
    RunResult r;
    if (const pid_t pid =
            childprocess::spawn(command, environment, (io / "out").string(), (io / "err").string()))
        r.exitCode = childprocess::waitExit(pid);
    r.out = readFile(io / "out");
    r.err = readFile(io / "err");
    return r;
}

std::string tool(const std::string& name) {
    const std::string path = childprocess::findProgram(name);
    EXPECT_FALSE(path.empty()) << name << " is needed (scripts/setup.sh test installs it)";
    return path;
}

// The program installed into a fresh prefix, then that prefix moved: nothing may depend on where it
// was installed.
struct Installed {
    TempDir dir;
    fs::path prefix = dir / "moved";

    Installed() {
        const RunResult r =
            run({QUILLORA_CMAKE, "--install", QUILLORA_BUILD_DIR, "--prefix", (dir / "prefix").string()});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        fs::rename(dir / "prefix", prefix);
    }
    std::string program() const { return (prefix / "bin" / "quillora").string(); }
};

// The command run with the build tree hidden under an empty folder, as if it had been moved away: in
// a mount namespace of its own, where the system lets a user make one (otherwise as it is, with a note:
// the program has no path of the build tree in it to reach for anyway).
std::vector<std::string> awayFromTheBuildTree(const std::vector<std::string>& command) {
    const std::string unshare = childprocess::findProgram("unshare");
    static const bool hides =
        !unshare.empty() &&
        run({unshare, "-rm", "/bin/sh", "-c", "mount -t tmpfs away \"$0\"", QUILLORA_BUILD_DIR}).exitCode ==
            0;
    if (!hides) {
        std::cout << "note: no mount namespace for this user; the build tree stays where it is\n";
        return command;
    }
    std::vector<std::string> hidden{
        unshare, "-rm", "/bin/sh", "-c", "mount -t tmpfs away \"$0\" && exec \"$@\"", QUILLORA_BUILD_DIR};
    hidden.insert(hidden.end(), command.begin(), command.end());
    return hidden;
}

// Distinct colours among every fourth pixel of every fourth row: a blank screenshot has one.
std::size_t colours(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 0;
    std::set<std::uint32_t> seen;
    for (int y = 0; y < rgba->h; y += 4)
        for (int x = 0; x < rgba->w; x += 4)
            seen.insert(static_cast<const std::uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x]);
    SDL_FreeSurface(rgba);
    return seen.size();
}

TEST(InstalledGame, PlaysTheDemoFromAMovedPrefixWithEveryImageAndNoBuildTree) {
    const Installed installed;
    const fs::path demo = installed.dir / "demo";
    const RunResult r =
        run(awayFromTheBuildTree({installed.program(), "--headless", "--out", demo.string()}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no warning, no missing image";
    for (const std::string& l : lines(readFile(demo / "trace.jsonl")))
        EXPECT_TRUE(l.find("\"kind\":\"warning\"") == std::string::npos &&
                    l.find("\"kind\":\"error\"") == std::string::npos)
            << l;
    std::size_t screenshots = 0;
    for (const auto& entry : fs::directory_iterator(demo)) {
        if (entry.path().extension() != ".png") continue;
        ++screenshots;
        EXPECT_GE(colours(entry.path()), 16u) << entry.path() << " looks blank";
    }
    EXPECT_GE(screenshots, 25u) << "a screenshot at each milestone";
}

TEST(InstalledGame, WithoutItsFilesItSaysWhereItLookedInOneLineAndFails) {
    const Installed installed;
    const fs::path share = installed.prefix / "share" / "quillora";
    fs::rename(share, installed.dir / "elsewhere");
    const fs::path demo = installed.dir / "demo";
    const RunResult missing =
        run(awayFromTheBuildTree({installed.program(), "--headless", "--out", demo.string()}));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "quillora: no game assets found in " + share.string() + " or " +
                               (installed.prefix / "assets").string() +
                               "; install the game again, or name their folder with --assets\n");
    EXPECT_FALSE(fs::exists(demo)) << "no blank screenshots";

    // A folder named by hand that is not the asset build's.
    const fs::path empty = installed.dir / "empty";
    fs::create_directories(empty);
    const RunResult given =
        run({installed.program(), "--headless", "--out", demo.string(), "--assets", empty.string()});
    EXPECT_EQ(given.exitCode, 1);
    EXPECT_EQ(given.err, "quillora: no game assets in " + empty.string() +
                             " (no Play-Button.png): --assets needs the folder the asset build writes\n");
    // Named by hand, the moved files play.
    const RunResult found = run({installed.program(), "--headless", "--engine-demo", "--frames", "2",
                                 "--assets", (installed.dir / "elsewhere").string()});
    EXPECT_EQ(found.exitCode, 0) << found.err;
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& png) {
    const std::string bytes = readFile(png).substr(16, 8);
    if (bytes.size() < 8) return {0, 0};
    auto big = [&](int at) {
        return int(std::uint8_t(bytes[at])) << 24 | int(std::uint8_t(bytes[at + 1])) << 16 |
               int(std::uint8_t(bytes[at + 2])) << 8 | int(std::uint8_t(bytes[at + 3]));
    };
    return {big(0), big(4)};
}

TEST(DebianPackage, HoldsTheProgramItsFilesTheMenuEntryIconsDescriptionAndManualPage) {
    TempDir dir;
    const RunResult made =
        run({QUILLORA_CPACK, "-G", "DEB", "--config", std::string(QUILLORA_BUILD_DIR) + "/CPackConfig.cmake",
             "-B", dir.path().string()});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << made.out;
    EXPECT_EQ(deb.filename().string().rfind("quillora_", 0), 0u) << deb;

    const std::string dpkgDeb = tool("dpkg-deb");
    const RunResult depends = run({dpkgDeb, "--field", deb.string(), "Depends"});
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0",
                                "libsdl2-ttf-2.0-0", "libsqlite3-0", "libpugixml1v5", "libc6"})
        EXPECT_NE(depends.out.find(library), std::string::npos) << library << " in " << depends.out;
    EXPECT_EQ(run({dpkgDeb, "--field", deb.string(), "Section"}).out, "games\n");

    const RunResult listed = run({dpkgDeb, "--contents", deb.string()});
    std::set<std::string> files;
    for (const std::string& l : lines(listed.out))
        if (const auto at = l.find(" ./"); at != std::string::npos) files.insert(l.substr(at + 2));
    std::vector<std::string> wanted{"/usr/bin/quillora",
                                    "/usr/share/quillora/Play-Button.png",
                                    "/usr/share/quillora/Loading_Background.png",
                                    "/usr/share/quillora/fonts/Marker Felt.ttf",
                                    "/usr/share/quillora/click.mp3",
                                    "/usr/share/applications/org.quillora.Quillora.desktop",
                                    "/usr/share/metainfo/org.quillora.Quillora.metainfo.xml",
                                    "/usr/share/man/man6/quillora.6.gz"};
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        wanted.push_back("/usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                         "/apps/org.quillora.Quillora.png");
    for (const std::string& file : wanted) EXPECT_EQ(files.count(file), 1u) << file << " in\n" << listed.out;
    for (const std::string& file : files)
        EXPECT_EQ(file.find(".stamp-"), std::string::npos)
            << "the asset build's own notes stay out: " << file;

    // The icons are the sizes their folders say.
    const fs::path unpacked = dir / "unpacked";
    ASSERT_EQ(run({dpkgDeb, "--extract", deb.string(), unpacked.string()}).exitCode, 0);
    for (int size : {16, 48, 512})
        EXPECT_EQ(
            pngSize(unpacked / "usr/share/icons/hicolor" /
                    (std::to_string(size) + "x" + std::to_string(size)) / "apps/org.quillora.Quillora.png"),
            std::make_pair(size, size));
}

TEST(ManualPage, DescribesEveryFlagTheProgramKnows) {
    const RunResult help = run({QUILLORA_BINARY, "--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::string page = readFile(QUILLORA_MANUAL_PAGE);
    std::size_t flags = 0;
    for (const std::string& l : lines(help.out)) {
        if (l.rfind("  --", 0) != 0) continue;
        ++flags;
        std::string name = l.substr(2, l.find(' ', 2) - 2), escaped;
        for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        // An option's entry starts ".B --flag", ".BI --flag ARG" or ".BR --flag ARG".
        bool described = false;
        for (const char* macro : {".B ", ".BI ", ".BR "}) {
            const std::string entry = "\n" + std::string(macro) + escaped;
            for (auto at = page.find(entry); at != std::string::npos; at = page.find(entry, at + 1))
                described |= at + entry.size() < page.size() &&
                             (page[at + entry.size()] == '\n' || page[at + entry.size()] == ' ');
        }
        EXPECT_TRUE(described) << name << " is not in the manual page";
    }
    EXPECT_GE(flags, 20u);
}

}  // namespace
