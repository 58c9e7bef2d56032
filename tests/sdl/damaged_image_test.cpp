// Damaged, cut and oversized PNGs: each costs one warning naming the file and what is wrong with it,
// fails at once, and leaves the game playing; the decoder's library never writes to stderr. Good
// PNGs of every kind still decode to the same pixels as before the check.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/png_check.h"
#include "engine/platform/sdl/png_decoders.h"
#include "png_builder.h"
#include "sdl_fixture.h"
#include "tests/fx/plist_writer.h"

namespace {

namespace fs = std::filesystem;
using sdltest::Bytes;

// A decoder that spins for ever would hang the test binary: this ends it with the case's name.
class Deadline {
  public:
    // The thread is started in the body, once the mutex, condition and flag it uses through this
    // have been built. It sleeps until the destructor sets finished_ or the seconds run out.
    Deadline(int seconds, std::string what) : what_(std::move(what)) {
        watcher_ = std::thread([this, seconds] {
            std::unique_lock lock(mutex_);
            // With a predicate, wait_for returns the flag's final value and not the reason it
            // woke. A finish signalled before the wait began is seen at once, and a spurious wake
            // just goes back to sleep.
            if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
                std::fprintf(stderr, "%s did not finish within %d s\n", what_.c_str(), seconds);
                // The stuck thread can't be unwound, so the process ends here without running
                // destructors or exit handlers, which might wait on it.
                std::_Exit(1);
            }
        });
    }
    ~Deadline() {
        {
            // The flag changes under the lock so that it can't slip in between the watcher's test
            // of it and its going to sleep. The notify would then be lost and the join below would
            // last until the time ran out. The inner scope frees the mutex before the notify.
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        // Destroying a std::thread that is still joinable terminates the program, and the watcher
        // reads members of this object, so it must be over before they go.
        watcher_.join();
    }

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watcher_;
};

// Everything written to stderr while it lives.
class StderrCapture {
  public:
    // Redirects descriptor 2 itself, so text that a C library writes is caught along with the
    // test's own. The flush sends anything already buffered to the old destination, and the dup
    // keeps that destination open for restore().
    StderrCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    // Ends the capture: stderr is put back first, so nothing written after this call is collected.
    // Descriptor 2 shares its file position with file_, which is therefore at the end of the text
    // until the rewind. A second call reads the same text again.
    std::string text() {
        restore();
        std::string out;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) out += char(c);
        return out;
    }

  private:
    // Runs from both text() and the destructor; saved_ at -1 marks the work as done, so the second
    // run does nothing. The flush has to come before dup2, while descriptor 2 still leads to the
    // temporary file.
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_ = -1;
};

Bytes fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Takes its first argument by value, so a shared opening such as header in damagedFiles() can be
// extended several times and stay as it was.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Matches the name anywhere in the warning. The tests count the lines found, so no case's name may
// be contained in another's: "cut-8.png" is found in neither "cut-18.png" nor "cut-cropped-8.png".
std::vector<std::string> warningsNaming(const sdltest::OffscreenStage& s, const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& w : s.warnings())
        if (w.find(file) != std::string::npos) out.push_back(w);
    return out;
}

// The name is both the file written to the stage and the key its warning is found by, so it must
// be unique. The test expects the warning to begin with "image", then what, then the name.
struct Damaged {
    std::string name;
    Bytes bytes;
    std::string what;  // "broken" or "too large"
};

// The files the fault runs found, and the other ways a PNG can be damaged.
std::vector<Damaged> damagedFiles() {
    std::vector<Damaged> cases;
    // The image as rendered, and as the package ships it with its margin cropped (a trIM chunk after
    // its header).
    const Bytes asset =
        fileBytes(fs::path(QUILLORA_ASSET_DIR).parent_path() / "asset-renders" / "Play-Button.png");
    const Bytes cropped = fileBytes(fs::path(QUILLORA_ASSET_DIR) / "Play-Button.png");
    // Length 8 is the bare signature and 33 ends just after the header chunk (8 + 25). In the
    // cropped file the trIM chunk fills bytes 33 to 60, so the longest cut, 60 bytes, lacks only
    // the last byte of its checksum.
    for (std::size_t n = 8; n <= 60; ++n) {
        cases.push_back(
            {"cut-" + std::to_string(n) + ".png", Bytes(asset.begin(), asset.begin() + long(n)), "broken"});
        cases.push_back({"cut-cropped-" + std::to_string(n) + ".png",
                         Bytes(cropped.begin(), cropped.begin() + long(n)), "broken"});
    }
    // The closing IEND chunk is 12 bytes, so this also takes the 28 bytes before it.
    cases.push_back({"cut-in-data.png", Bytes(asset.begin(), asset.end() - 40), "broken"});
    Bytes badTrimChecksum = cropped;
    // With trIM starting at byte 33, its length and type take eight bytes and its data begins at
    // 41. Byte 45 is thus the first byte of its second number, and the stored checksum no longer
    // fits.
    badTrimChecksum[45] ^= 0x01;
    cases.push_back({"bad-trim-checksum.png", badTrimChecksum, "broken"});
    // Stored pixels said to sit past the image's right edge, the chunk's checksum right.
    Bytes outside = sdltest::pngSignature();
    sdltest::appendChunk(outside, "IHDR", sdltest::ihdr(8, 8, 8, 6));
    // The image is said to be 10 × 10 with the 8 × 8 stored pixels at (3, 0): 3 + 8 = 11 passes
    // the right edge, while 0 + 8 fits the height.
    sdltest::appendChunk(outside, "trIM", {0, 0, 0, 10, 0, 0, 0, 10, 0, 0, 0, 3, 0, 0, 0, 0});
    sdltest::appendChunk(outside, "IDAT", sdltest::deflated(Bytes(8 * (1 + 8 * 4), 0)));
    sdltest::appendChunk(outside, "IEND", {});
    cases.push_back({"trim-outside.png", outside, "broken"});

    // Signature and header chunk, 33 bytes, for a 64 × 64 RGBA image. Several cases below continue
    // from it.
    Bytes header = sdltest::pngSignature();
    sdltest::appendChunk(header, "IHDR", sdltest::ihdr(64, 64, 8, 6));
    // Signature, header and a bare tEXt chunk header promising 100 bytes: 45 bytes in all.
    Bytes text = concat(header, {0, 0, 0, 100, 't', 'E', 'X', 't', 'a', 'b', 'c', 'd'});
    cases.push_back({"bare-text-45.png", text, "broken"});

    sdltest::PngLayout layout;
    const Bytes good = sdltest::buildPng(layout);
    Bytes badChecksum = good;
    badChecksum[40] ^= 0x55;  // inside the image data
    cases.push_back({"bad-checksum.png", badChecksum, "broken"});

    // Eight rows, each a filter byte and eight RGBA pixels: 8 × 33 = 264 bytes, just what an 8 × 8
    // image needs. The first byte is the first row's filter, and PNG defines only 0 to 4.
    Bytes raw(8 * (1 + 8 * 4), 0);
    raw[0] = 9;  // no such filter
    Bytes badFilter = header;
    sdltest::appendChunk(badFilter, "IDAT", sdltest::deflated(raw));
    sdltest::appendChunk(badFilter, "IEND", {});
    Bytes badFilterSmall = sdltest::pngSignature();
    sdltest::appendChunk(badFilterSmall, "IHDR", sdltest::ihdr(8, 8, 8, 6));
    sdltest::appendChunk(badFilterSmall, "IDAT", sdltest::deflated(raw));
    sdltest::appendChunk(badFilterSmall, "IEND", {});
    cases.push_back({"bad-filter.png", badFilterSmall, "broken"});
    // The same 264 bytes under the 64 × 64 header, which calls for 64 × (1 + 256) = 16448, so here
    // the data runs out.
    cases.push_back({"short-data.png", badFilter, "broken"});

    // A valid filter again, so that the surplus is the only thing wrong: seven rows need 231 bytes
    // and 264 are given, one row too many.
    raw[0] = 0;
    Bytes tooMuch = sdltest::pngSignature();
    sdltest::appendChunk(tooMuch, "IHDR", sdltest::ihdr(8, 7, 8, 6));
    sdltest::appendChunk(tooMuch, "IDAT", sdltest::deflated(raw));
    sdltest::appendChunk(tooMuch, "IEND", {});
    cases.push_back({"too-much-data.png", tooMuch, "broken"});

    Bytes noPalette = sdltest::pngSignature();
    sdltest::appendChunk(noPalette, "IHDR", sdltest::ihdr(8, 8, 8, 3));
    // Eight rows of a filter byte and eight one-byte indices. The amount is right, so only the
    // absent palette is at fault.
    sdltest::appendChunk(noPalette, "IDAT", sdltest::deflated(Bytes(8 * 9, 0)));
    sdltest::appendChunk(noPalette, "IEND", {});
    cases.push_back({"no-palette.png", noPalette, "broken"});

    Bytes unknownCritical = header;
    // A capital first letter marks a chunk as critical, so a decoder that doesn't know the type
    // may not skip it.
    sdltest::appendChunk(unknownCritical, "ZZZZ", {1, 2, 3});
    cases.push_back(
        {"unknown-critical.png", concat(unknownCritical, Bytes(good.begin() + 33, good.end())), "broken"});

    Bytes badDepth = sdltest::pngSignature();
    sdltest::appendChunk(badDepth, "IHDR", sdltest::ihdr(8, 8, 3, 2));
    cases.push_back({"bad-depth.png", concat(badDepth, Bytes(good.begin() + 33, good.end())), "broken"});

    // Cheap to store, dear to decode: 4096 × 4096 grey pixels, all zero (so the rows with
    // their filter bytes are zeros too).
    Bytes slow = sdltest::pngSignature();
    sdltest::appendChunk(slow, "IHDR", sdltest::ihdr(4096, 4096, 8, 0));
    // The rows inflate to 4096 × 4097 = 16,781,312 bytes, from very little stored data.
    sdltest::appendChunk(slow, "IDAT", sdltest::deflatedZeros(4096ull * (1 + 4096)));
    sdltest::appendChunk(slow, "IEND", {});
    cases.push_back({"slow.png", slow, "too large"});
    Bytes wide = sdltest::pngSignature();
    // No image data follows, yet the expected word is "too large" and not "broken": the size has
    // to be judged from the header before the missing rest is noticed.
    sdltest::appendChunk(wide, "IHDR", sdltest::ihdr(5000, 10, 8, 6));
    cases.push_back({"wide.png", wide, "too large"});
    cases.push_back({"not-a-png.png", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "broken"});
    return cases;
}

TEST(DamagedImages, EachFailsAtOnceWithOneLineSayingWhatIsWrongAndTheGamePlaysOn) {
    sdltest::OffscreenStage s;
    const std::vector<Damaged> cases = damagedFiles();
    for (const Damaged& c : cases) s.writeFile(c.name, c.bytes);
    StderrCapture err;
    auto scene = eng::Scene::create();
    {
        // The limit is for all the cases together, not for each one.
        Deadline deadline(60, "loading the damaged images");
        for (const Damaged& c : cases) {
            auto* sprite = scene->addChild(eng::Sprite::create(c.name));
            // A damaged image still gives a sprite, of size zero, so code building a scene gets a
            // node it can place.
            ASSERT_NE(sprite, nullptr) << c.name;
            EXPECT_EQ(sprite->contentSize(), (eng::Size{0, 0})) << c.name;
        }
    }
    s.stage().runWithScene(std::move(scene));
    s.stage().runFrame(1.0f / 60);
    s.draw();
    // Must come after the draw, since reading the text ends the capture.
    EXPECT_EQ(err.text(), "") << "a library wrote to stderr";
    for (const Damaged& c : cases) {
        const auto lines = warningsNaming(s, c.name);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // Searching backwards from position 0 can match only at the very start, so this tests a
        // prefix, such as "image broken: cut-8.png (".
        EXPECT_EQ(lines[0].rfind("image " + c.what + ": " + c.name + " (", 0), 0u) << lines[0];
    }
    // The chunk after the header has its data from byte 41, so a cut at 43 leaves two bytes of it.
    // The cut at 50 below leaves nine of trIM's sixteen.
    EXPECT_NE(warningsNaming(s, "cut-43.png")[0].find("cut short inside its bKGD chunk"), std::string::npos);
    EXPECT_NE(warningsNaming(s, "cut-cropped-50.png")[0].find("cut short inside its trIM chunk"),
              std::string::npos);
    EXPECT_NE(warningsNaming(s, "bad-trim-checksum.png")[0].find("trIM chunk fails its checksum"),
              std::string::npos);
    EXPECT_NE(warningsNaming(s, "trim-outside.png")[0].find("places its pixels outside"), std::string::npos);
    // No sprite has asked for this file yet, so there is no warning; the lookup that follows
    // returns null and logs exactly one.
    EXPECT_EQ(warningsNaming(s, "missing.png").size(), 0u);
    EXPECT_EQ(s.textures().get("missing.png"), nullptr);
    EXPECT_EQ(warningsNaming(s, "missing.png"), (std::vector<std::string>{"image not found: missing.png"}));
}

TEST(DamagedImages, ACutTextureInsideAParticleFileCostsOnlyThatEffect) {
    sdltest::OffscreenStage s;
    const Bytes asset = fileBytes(fs::path(QUILLORA_ASSET_DIR) / "Play-Button.png");
    fxtest::Keys keys = fxtest::gravityKeys();
    // This test writes no star.png, so the texture has to come from the embedded data, which is
    // cut before it is zipped: the gzip and base64 layers are whole and only the PNG inside is
    // damaged.
    keys["textureFileName"] = fxtest::string("star.png");
    keys["textureImageData"] =
        fxtest::string(fxtest::base64(fxtest::gzip(Bytes(asset.begin(), asset.begin() + 43))));
    const std::string text = fxtest::plist(keys);
    s.writeFile("cut.plist", Bytes(text.begin(), text.end()));
    StderrCapture err;
    auto scene = eng::Scene::create();
    {
        Deadline deadline(30, "making the effect with a cut texture");
        // Three attempts each return null, but the count at the end allows one warning for all of
        // them.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(eng::ParticleSystem::create("cut.plist"), nullptr);
    }
    s.stage().runWithScene(std::move(scene));
    s.stage().runFrame(1.0f / 60);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(warningsNaming(s, "the image embedded in cut.plist").size(), 1u);
}

// Takes ownership of the surface and frees it. It must have four bytes a pixel. Rows are copied
// one by one because the pitch may exceed the width times four, and padding bytes would spoil the
// comparison.
Bytes rows(SDL_Surface* surface) {
    Bytes out;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        out.insert(out.end(), row, row + surface->w * 4);
    }
    SDL_FreeSurface(surface);
    return out;
}

// Decoded as the game decodes it (the check's rows unfiltered, or the library for other kinds), an
// image without alpha laid out in opaqueOrder, one with alpha in alphaOrder, read back as 8-bit RGBA;
// empty when it fails.
Bytes ourPixels(const Bytes& png, eng::PixelOrder opaqueOrder = eng::PixelOrder::Rgba,
                eng::PixelOrder alphaOrder = eng::PixelOrder::Rgba) {
    eng::ImageProblem problem;
    eng::PngReport header;
    SDL_Surface* surface = eng::decodePng(png, problem, header, nullptr, opaqueOrder, {}, alphaOrder);
    if (!surface) return {};
    // Converting to one fixed byte order lets results be compared whichever layout the decoder was
    // asked for.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return rows(rgba);
}

// Decodes with SDL_image into 8-bit RGBA; empty when it fails.
Bytes decodePixels(const Bytes& png) {
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
    SDL_Surface* surface = IMG_LoadPNG_RW(rw);
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here on success and failure alike.
    SDL_RWclose(rw);
    if (!surface) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return rows(rgba);
}

TEST(PngCheck, GoodImagesOfEveryKindDecodeToTheirOriginalPixels) {
    sdltest::OffscreenStage s;  // SDL_image is up
    struct Kind {
        int colour, depth;
    };
    // Fifteen kinds, each plain and interlaced and in three sizes, make 90 images. At one bit a
    // pixel, a row of 13 ends partway through its second byte; a 1 × 1 interlaced image has pixels
    // in only the first of the seven passes.
    const Kind kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                          {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    for (const Kind& k : kinds)
        for (bool interlaced : {false, true})
            for (const auto& [w, h] : {std::pair{1, 1}, std::pair{13, 7}, std::pair{64, 3}}) {
                sdltest::PngLayout layout;
                layout.colour = k.colour;
                layout.depth = k.depth;
                layout.interlaced = interlaced;
                layout.width = w;
                layout.height = h;
                if (k.colour == 3) {
                    // Fewer entries than the depth allows, and transparency for two: the check pads the
                    // palette.
                    const unsigned entries = k.depth == 1 ? 2 : 3;
                    layout.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
                    // Depth 1 has room for two entries, so blue is dropped there. The deeper kinds
                    // keep three, out of 4 at depth 2 and 256 at depth 8.
                    layout.palette.resize(entries * 3);
                    layout.transparency = {128, 0};
                    // The sample is called in buildPng(), after this block has ended, so entries
                    // must be captured by value. The remainder keeps every index inside the
                    // palette.
                    layout.sample = [entries](int x, int y, int) { return unsigned(x + y) % entries; };
                } else if (k.colour == 0 || k.colour == 2) {
                    // The colour to be treated as transparent, two bytes a channel: grey 1, or red
                    // 1, green 2, blue 3. Kinds 4 and 6 carry their own alpha and take no such
                    // chunk.
                    layout.transparency = k.colour == 0 ? Bytes{0, 1} : Bytes{0, 1, 0, 2, 0, 3};
                }
                const Bytes png = sdltest::buildPng(layout);
                SCOPED_TRACE("colour " + std::to_string(k.colour) + " depth " + std::to_string(k.depth) +
                             (interlaced ? " interlaced " : " ") + std::to_string(w) + "x" +
                             std::to_string(h));
                Bytes decodable;
                const eng::PngReport report = eng::checkPng(png, &decodable);
                ASSERT_EQ(report.verdict, eng::PngVerdict::Ok) << report.problem;
                const Bytes original = decodePixels(png);
                // A failed decode gives empty bytes, and two failures would compare as equal, so
                // the reference must be known to hold pixels.
                ASSERT_FALSE(original.empty());
                EXPECT_EQ(decodePixels(decodable), original);
                EXPECT_EQ(ourPixels(png), original) << "the check's own rows, unfiltered";
                EXPECT_EQ(ourPixels(png, eng::PixelOrder::Bgra), original)
                    << "an opaque one laid out as the software renderer's surface";
                EXPECT_EQ(ourPixels(png, eng::PixelOrder::Bgra, eng::PixelOrder::Bgra), original)
                    << "every one laid out blue first, as for OpenGL";
            }
}

TEST(PngCheck, EveryImageTheGameShipsPassesAndDecodesAsTheLibraryDecodesIt) {
    int checked = 0, backgrounds = 0;
    for (const auto& entry : fs::recursive_directory_iterator(QUILLORA_ASSET_DIR)) {
        if (entry.path().extension() != ".png") continue;
        const Bytes png = fileBytes(entry.path());
        const eng::PngReport report = eng::checkPng(png);
        EXPECT_EQ(report.verdict, eng::PngVerdict::Ok) << entry.path() << ": " << report.problem;
        const Bytes library = decodePixels(png);
        EXPECT_EQ(ourPixels(png), library) << entry.path();
        EXPECT_EQ(ourPixels(png, eng::PixelOrder::Bgra), library) << entry.path() << " laid out for software";
        EXPECT_EQ(ourPixels(png, eng::PixelOrder::Bgra, eng::PixelOrder::Bgra), library)
            << entry.path() << " laid out for OpenGL";
        // The backgrounds have no alpha: they come out in the software surface's own layout.
        eng::ImageProblem problem;
        eng::PngReport header;
        if (SDL_Surface* s = eng::decodePng(png, problem, header, nullptr, eng::PixelOrder::Bgra)) {
            // ourPixels() converts to RGBA and so hides the layout; the surface's own format is
            // looked at here. Only colour type 2 is expected blue first, the rest stay RGBA.
            EXPECT_EQ(s->format->format, report.colour == 2 ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32)
                << entry.path();
            backgrounds += report.colour == 2 ? 1 : 0;
            SDL_FreeSurface(s);
        }
        ++checked;
    }
    // Without these counts, a directory with no images in it would pass.
    EXPECT_GT(checked, 300);
    EXPECT_GE(backgrounds, 4);
}

}  // namespace
