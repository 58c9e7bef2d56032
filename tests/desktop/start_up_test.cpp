// What loads before the first frame: the desktop opens SDL2_mixer when sound starts, after the first
// frame is up (in a window, once it is shown), SDL2_ttf with the first text and SDL2_image only for a kind of
// PNG the asset build never writes, so their codec and font libraries (those SDL does not bring itself,
// through PulseAudio) load only then. Without either library the game still plays: silent, or without that
// one image, with a line saying why.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "run_program.h"

using childprocess::findProgram;
using childprocess::VirtualDisplay;
using desktoptest::lines;
using desktoptest::readFile;
using desktoptest::runQuillora;
using desktoptest::TempDir;

namespace {

namespace fs = std::filesystem;

// The libraries the dynamic loader opened in a run, from its LD_DEBUG=files record.
std::string librariesOpened(const TempDir& dir, const std::vector<std::string>& args,
                            std::vector<std::string> environment = {}) {
    const fs::path record = dir / "loader";
    // The loader adds a dot and the process id to this name, as in loader.1234, so each process of
    // the run leaves a record of its own and standard error stays free of it.
    environment.insert(environment.end(), {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + record.string()});
    const auto r = runQuillora(args, {}, environment);
    EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
    std::string opened;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("loader.", 0) == 0) {
            for (const std::string& line : lines(readFile(entry.path())))
                if (line.find("file=") != std::string::npos) opened += line + "\n";
            // Removed so that the next call on the same folder sees only its own run; the tests
            // compare runs of different lengths this way.
            fs::remove(entry.path());
        }
    return opened;
}

TEST(StartUp, TheFirstFrameLoadsNoSoundOrImageLibraryAndSoundOpensOnceItIsUp) {
    TempDir dir;
    const std::vector<std::string> args{"--headless", "--out", (dir / "shots").string(), "--data-dir",
                                        dir.path().string()};
    auto with = [&](const char* frames) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--frames", frames});
        return librariesOpened(dir, all);
    };
    const std::string one = with("1");
    // Checked first because an empty record would pass each "not loaded" check below.
    ASSERT_NE(one.find("libSDL2-2.0.so.0"), std::string::npos) << "the record lists the libraries:\n" << one;
    // Names without a version, so that whichever version is installed is caught.
    for (const char* later : {"libSDL2_mixer", "libSDL2_image", "libSDL2_ttf", "libharfbuzz", "libfluidsynth",
                              "libjpeg", "libtiff", "libwebp", "libopusfile", "libmodplug"})
        EXPECT_EQ(one.find(later), std::string::npos) << later << " loaded for the first frame:\n" << one;
    // The same run two frames longer: the mixer has to appear now, which also shows that the check
    // above can see it.
    const std::string three = with("3");
    EXPECT_NE(three.find("libSDL2_mixer-2.0.so.0"), std::string::npos) << "sound started:\n" << three;
    EXPECT_EQ(three.find("libSDL2_image"), std::string::npos) << "every image of ours is our decoder's";
}

// A window's first frames wait for the first screen's images: sound opens only after the first frame
// has been shown, so a run that ends there never loads the mixer.
TEST(StartUp, AWindowShowsItsFirstFrameBeforeSoundOpens) {
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb not found on PATH (apt-get install xvfb)";
    TempDir dir;
    // Declared after the folder, so the server is gone before the folder holding its log is
    // removed.
    const VirtualDisplay server(xvfb, (dir / "xvfb.log").string());
    ASSERT_FALSE(server.name().empty()) << readFile(dir / "xvfb.log");
    // Mesa's GL driver is unloaded before the leak check runs, its allocations unnamed: see run_end_test.
    const std::vector<std::string> environment{"DISPLAY=" + server.name(), "SDL_AUDIODRIVER=dummy",
                                               "ASAN_OPTIONS=detect_leaks=0"};
    auto with = [&](const char* frames) {
        return librariesOpened(dir, {"--frames", frames, "--data-dir", dir.path().string()}, environment);
    };
    const std::string one = with("1");
    // Proof that the run drew through the X server; a run without a window would say nothing about
    // when a window opens sound.
    ASSERT_NE(one.find("libGLX"), std::string::npos) << "it drew in the window:\n" << one;
    EXPECT_EQ(one.find("libSDL2_mixer"), std::string::npos) << "sound opened before the first frame:\n"
                                                            << one;
    EXPECT_NE(with("6").find("libSDL2_mixer-2.0.so.0"), std::string::npos) << "sound opened after it";
}

// The file a loaded function came from, to put a real library of another name in SDL2_mixer's place.
std::string loadedFrom(const void* function) {
    Dl_info info{};
    // dladdr gives the path of the loaded object that holds the address, and 0 when it finds none;
    // that becomes an empty string, which the caller asserts against.
    return dladdr(function, &info) && info.dli_fname ? info.dli_fname : "";
}

TEST(StartUp, WithoutItsSoundLibraryTheGamePlaysSilentAndSaysWhy) {
    // zlib serves because the test links it: it is a real library that loads well but has none of
    // the mixer's functions.
    const std::string zlib = loadedFrom(reinterpret_cast<const void*>(&zlibVersion));
    ASSERT_FALSE(zlib.empty());
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        // The start of the expected line. The first case stops at the colon, as the reason after
        // it is not compared; the line's end is checked separately.
        std::string says;
    } cases[] = {
        {"a file that is no library", [](const fs::path& p) { std::ofstream(p) << "not a library"; },
         "quillora: the sound library cannot be loaded (cannot open libSDL2_mixer-2.0.so.0: "},
        {"a library without its functions", [&](const fs::path& p) { fs::create_symlink(zlib, p); },
         "quillora: the sound library cannot be loaded (libSDL2_mixer-2.0.so.0 has no Mix_OpenAudio); the "
         "game runs silent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir / "lib");
        c.make(dir / "lib" / "libSDL2_mixer-2.0.so.0");
        dir.write("s.txt", "wait 1\n");
        const auto r = runQuillora({"--headless", "--script", (dir / "s.txt").string(), "--trace",
                                    (dir / "trace.jsonl").string(), "--data-dir", dir.path().string()},
                                   {}, {"LD_LIBRARY_PATH=" + (dir / "lib").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
        const auto err = lines(r.err);
        // Exactly one line: the failure is told once, not again for each sound, and nothing else
        // is reported. The assertion also guards err[0] below.
        ASSERT_EQ(err.size(), 1u) << r.err.substr(0, 2000);
        // rfind from position 0 can match only at the start, so 0 means that the line begins with
        // the text.
        EXPECT_EQ(err[0].rfind(c.says, 0), 0u) << err[0];
        EXPECT_NE(err[0].find("; the game runs silent"), std::string::npos) << err[0];
        // The game asked for its music all the same.
        EXPECT_NE(readFile(dir / "trace.jsonl").find("playBackgroundMusic sorrelwind.mp3"),
                  std::string::npos);
    }
}

TEST(StartUp, WithoutItsTextLibraryThePageWithTextPlaysOnWithoutItAndSaysWhy) {
    TempDir dir;
    fs::create_directories(dir / "lib");
    std::ofstream(dir / "lib" / "libSDL2_ttf-2.0.so.0") << "not a library";
    // The page gets half a second to come up before it is dumped; the dump shows that it exists
    // even though its text cannot be drawn.
    dir.write("s.txt", "wait 0.5\ndump " + (dir / "page.json").string() + "\n");
    const auto r = runQuillora({"--headless", "--screen", "description", "--script", (dir / "s.txt").string(),
                                "--data-dir", dir.path().string()},
                               {}, {"LD_LIBRARY_PATH=" + (dir / "lib").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
    const auto err = lines(r.err);
    // Unlike the sound test, further lines are allowed here; only the first is held to the
    // wording.
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(
        err[0].rfind("quillora: the text library cannot be loaded (cannot open libSDL2_ttf-2.0.so.0: ", 0),
        0u)
        << err[0];
    EXPECT_NE(err[0].find("); text is not drawn"), std::string::npos) << err[0];
    EXPECT_NE(readFile(dir / "page.json").find("\"class\""), std::string::npos) << "the page is up";
}

// A 2 × 2 grey PNG: a kind our own decoder leaves to SDL2_image.
std::string greyPng() {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // Appends one PNG chunk: the length of the data alone, the four-letter type, the data, then a
    // CRC over type and data but not the length.
    auto chunk = [&png](const char* type, const std::string& data) {
        const std::uint32_t length = std::uint32_t(data.size());
        // Highest byte first, as PNG wants: a length of 13 goes out as 0, 0, 0, 13.
        for (int shift = 24; shift >= 0; shift -= 8) png += char(length >> shift);
        const std::string body = type + data;
        png += body;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8) png += char(crc >> shift);
    };
    // The count is given because the literal holds zero bytes, at which a plain string would stop:
    // four bytes each for width and height and five single ones make 13.
    chunk("IHDR", std::string("\0\0\0\2\0\0\0\2\x08\0\0\0\0", 13));
    // Two rows of three bytes: a filter byte of 0, then one byte for each of the two pixels.
    const std::string rows("\0\x40\x80\0\xc0\xff", 6);
    // The largest size the packed data can have. compress replaces it with the real size, and the
    // resize cuts off the unused tail, which would otherwise count as image data.
    uLongf packed = compressBound(uLong(rows.size()));
    std::string data(packed, '\0');
    compress(reinterpret_cast<Bytef*>(data.data()), &packed, reinterpret_cast<const Bytef*>(rows.data()),
             uLong(rows.size()));
    data.resize(packed);
    chunk("IDAT", data);
    chunk("IEND", "");
    return png;
}

TEST(StartUp, AnImageOnlySdlImageReadsCostsJustThatImageWhenTheLibraryIsMissing) {
    const struct {
        const char* what;
        bool standIn;
        // The starts of the lines expected on standard error, one for each line; none means that
        // it must stay empty.
        std::vector<std::string> said;
    } cases[] = {
        {"with the library", false, {}},
        {"without it",
         true,
         {"quillora: image not readable: Loading_Background.png (this kind of PNG needs SDL2_image, and "
          "cannot open libSDL2_image-2.0.so.0: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir / "assets");
        // Links stand in for copying the assets, which needs QUILLORA_ASSET_DIR to be absolute, as
        // a relative target would be looked up from the link's folder. The replaced image must not
        // be linked: writing the grey PNG would follow the link and overwrite the real asset.
        for (const auto& entry : fs::directory_iterator(QUILLORA_ASSET_DIR))
            if (entry.path().filename() != "Loading_Background.png")
                fs::create_symlink(entry.path(), dir / "assets" / entry.path().filename());
        std::ofstream(dir / "assets" / "Loading_Background.png", std::ios::binary) << greyPng();
        fs::create_directories(dir / "lib");
        if (c.standIn) std::ofstream(dir / "lib" / "libSDL2_image-2.0.so.0") << "not a library";
        const auto r = runQuillora({"--headless", "--frames", "1", "--assets", (dir / "assets").string(),
                                    "--out", (dir / "shots").string(), "--data-dir", dir.path().string()},
                                   {}, {"LD_LIBRARY_PATH=" + (dir / "lib").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
        const auto err = lines(r.err);
        // Equal sizes are asserted first because the loop uses one index for both lists.
        ASSERT_EQ(err.size(), c.said.size()) << r.err.substr(0, 2000);
        for (std::size_t i = 0; i < err.size(); ++i) EXPECT_EQ(err[i].rfind(c.said[i], 0), 0u) << err[i];
        EXPECT_TRUE(fs::exists(dir / "shots" / "01-loading.png"))
            << "the loading screen was shown all the same";
    }
}

}  // namespace
