// The description-file loader: good files in the forms they come in, broken files refused with a
// warning naming the file and the fault, out-of-range values capped, and the game's own files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/log.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/texture.h"
#include "tests/fx/plist_writer.h"
#include "tests/support/harness.h"

using eng::BlendMode;
using eng::ParticleConfig;
using fxtest::integer;
using fxtest::Keys;
using fxtest::real;
using fxtest::string;

namespace {

// Google Test builds a new fixture for each test, so the directory, the list of warnings and the
// log sink start fresh every time. Tests that load several files clear warnings_ themselves
// between cases.
class ParticleLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda holds this, so TearDown() has to remove the sink before the fixture is
        // destroyed. Lines of other levels are dropped: an empty warnings_ says nothing about
        // them.
        sink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Warning) warnings_.push_back(line);
        });
    }
    void TearDown() override { eng::removeLogSink(sink_); }

    // Writes the file first and loads it by its full path. A second call with the same name
    // replaces the content, which the tests use to change a file between loads.
    bool load(const std::string& name, const std::string& content, ParticleConfig& out) {
        return eng::loadParticleConfig(dir_.write(name, content).string(), out);
    }
    // Takes the map by value, so the shared base stays as it was and calls can be nested to change
    // several keys. The value is a finished XML element, which lets a case put in something like
    // <true/>; a key already there is replaced.
    static Keys with(Keys keys, const std::string& key, const std::string& value) {
        keys[key] = value;
        return keys;
    }
    // Packs in the order the loader has to undo: gzip inside, base64 around it, then the <string>
    // element.
    static std::string embedded(const std::vector<std::uint8_t>& image) {
        return string(fxtest::base64(fxtest::gzip(image)));
    }

    fxtest::TempDir dir_;
    std::vector<std::string> warnings_;
    int sink_ = 0;
};

TEST_F(ParticleLoader, ReadsAGravityEmitter) {
    ParticleConfig c;
    ASSERT_TRUE(load("fountain.plist", fxtest::plist(fxtest::gravityKeys()), c));
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(c.emitterType, ParticleConfig::Emitter::Gravity);
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_FLOAT_EQ(c.lifespan, 1);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(c.angleVariance, 10);
    EXPECT_FLOAT_EQ(c.speed, 100);
    // Two keys of the file, gravityx and gravityy, end up in one vector.
    EXPECT_EQ(c.gravity, eng::Vec2(3, -200));
    EXPECT_FLOAT_EQ(c.startSize, 20);
    EXPECT_FLOAT_EQ(c.finishSize, 4);
    EXPECT_FLOAT_EQ(c.startColor.r, 0.25f);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.finishColor.a, 0);
    // Keys the file leaves out take neutral values: no colour spread.
    EXPECT_FLOAT_EQ(c.startColorVariance.r, 0);
    EXPECT_FLOAT_EQ(c.finishColorVariance.a, 0);
    // The base file holds 770 and 771, which are GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA: ordinary
    // alpha blending.
    EXPECT_EQ(c.blend, BlendMode::Normal);
    EXPECT_TRUE(c.textureData.empty());
}

TEST_F(ParticleLoader, ReadsARadiusEmitter) {
    Keys keys = fxtest::gravityKeys();
    // The file must still load without a warning, so a radius emitter may not depend on speed
    // being there.
    keys.erase("speed");
    keys.insert({{"maxRadius", real(120)},
                 {"maxRadiusVariance", real(8)},
                 {"minRadius", real(10)},
                 {"rotatePerSecond", real(-90)},
                 {"rotatePerSecondVariance", real(15)}});
    // emitterType is in the map already, and insert() would leave its old value of 0, so it is
    // assigned.
    keys["emitterType"] = integer(1);
    ParticleConfig c;
    ASSERT_TRUE(load("swirl.plist", fxtest::plist(keys), c));
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(c.emitterType, ParticleConfig::Emitter::Radius);
    EXPECT_FLOAT_EQ(c.maxRadius, 120);
    EXPECT_FLOAT_EQ(c.maxRadiusVariance, 8);
    EXPECT_FLOAT_EQ(c.minRadius, 10);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, -90);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 15);
}

TEST_F(ParticleLoader, AcceptsTheFormsRealFilesUse) {
    // The loader hands on the PNG still encoded, so the bytes are compared as they are. The fixed
    // parts of a PNG with one IDAT chunk already take 57 bytes (8 + 25 + 12 + 12), which fill one
    // 76-character line of base64(), so the bare PNG also tests that line breaks inside the text
    // are skipped.
    const auto png = fxtest::makePng(4, 2);
    struct Form {
        const char* what;
        Keys keys;
        std::function<void(const ParticleConfig&)> check;
    };
    const Keys base = fxtest::gravityKeys();
    // Each form differs from the base in one respect and checks just the field that this touches.
    // The blend cases swap one or both factors: a destination of 1 (GL_ONE) adds, whichever of the
    // two sources goes with it, while a source of 1 with the base's 771 stays normal.
    const Form forms[] = {
        {"gzip'd PNG", with(base, "textureImageData", embedded(png)),
         [&](const ParticleConfig& c) { EXPECT_EQ(c.textureData, png); }},
        {"PNG without gzip", with(base, "textureImageData", string(fxtest::base64(png))),
         [&](const ParticleConfig& c) { EXPECT_EQ(c.textureData, png); }},
        {"counts written as reals", with(with(base, "maxParticles", real(75)), "emitterType", real(0)),
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 75); }},
        {"duration -1 is forever", with(base, "duration", real(-1)),
         [](const ParticleConfig& c) { EXPECT_EQ(c.duration, -1); }},
        {"texture by name", with(base, "textureFileName", string("spark.png")),
         [](const ParticleConfig& c) { EXPECT_EQ(c.textureFileName, "spark.png"); }},
        {"GL_SRC_ALPHA, GL_ONE is additive", with(base, "blendFuncDestination", integer(1)),
         [](const ParticleConfig& c) { EXPECT_EQ(c.blend, BlendMode::Additive); }},
        {"GL_ONE, GL_ONE is additive",
         with(with(base, "blendFuncSource", integer(1)), "blendFuncDestination", integer(1)),
         [](const ParticleConfig& c) { EXPECT_EQ(c.blend, BlendMode::Additive); }},
        {"GL_ONE, GL_ONE_MINUS_SRC_ALPHA is normal", with(base, "blendFuncSource", integer(1)),
         [](const ParticleConfig& c) { EXPECT_EQ(c.blend, BlendMode::Normal); }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        warnings_.clear();
        ParticleConfig c;
        ASSERT_TRUE(load("form.plist", fxtest::plist(form.keys), c));
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(warnings_.empty()) << warnings_.front();
        form.check(c);
    }
}

TEST_F(ParticleLoader, RefusesBrokenFilesWithOneWarningNamingFileAndFault) {
    const Keys base = fxtest::gravityKeys();
    const std::string good = fxtest::plist(base);
    Keys noLifespan = base;
    noLifespan.erase("particleLifespan");
    std::string lonelyKey = good;
    // Puts a last key just before the closing tag, which is 7 characters long. The XML stays well
    // formed, so the fault is in the pairing of keys and values and not in the syntax.
    lonelyKey.replace(lonelyKey.find("</dict>"), 7, "<key>angle2</key>\n</dict>");
    // These hold little more than the opening bytes of their format. The refusal must come from
    // looking at those bytes, not from a failed decode.
    const std::vector<std::uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F'};
    const std::vector<std::uint8_t> hello = {'h', 'e', 'l', 'l', 'o'};

    // The fault is a part of the expected warning, not the whole line.
    struct Broken {
        const char* what;
        std::string content;
        const char* fault;
    };
    // Each case breaks one thing in a file that is otherwise good, so the warning can only be
    // about that. 1e999 is beyond the range of a double. The 5 MiB of zeros pack down to a few
    // kilobytes, which keeps that file under the 1 MiB file limit and lets the 4 MiB limit on
    // unpacked data be reached. The oversized file is valid XML: its comment alone holds 1,048,576
    // spaces, so with the rest it is over 1 MiB.
    const Broken cases[] = {
        {"truncated XML", good.substr(0, good.size() / 2), "not a valid XML file"},
        {"not a property list", "<html><body/></html>", "no <plist><dict>"},
        {"empty file", "", "not a valid XML file"},
        {"string for a number", fxtest::plist(with(base, "maxParticles", string("lots"))),
         "maxParticles must be a number, not <string>"},
        {"boolean for a number", fxtest::plist(with(base, "speed", "<true/>")),
         "speed must be a number, not <true>"},
        {"dictionary for a colour", fxtest::plist(with(base, "startColorRed", "<dict/>")),
         "startColorRed must be a number, not <dict>"},
        {"number for a texture name", fxtest::plist(with(base, "textureFileName", real(3))),
         "textureFileName must be a string, not <real>"},
        {"unreadable number", fxtest::plist(with(base, "speed", "<real>fast</real>")),
         "speed holds a number that cannot be read"},
        {"infinite number", fxtest::plist(with(base, "angle", "<real>1e999</real>")),
         "angle holds a number that cannot be read"},
        {"not a number", fxtest::plist(with(base, "gravityy", "<real>nan</real>")),
         "gravityy holds a number that cannot be read"},
        {"missing key", fxtest::plist(noLifespan), "missing key particleLifespan"},
        {"key without a value", lonelyKey, "key angle2 has no value"},
        {"unknown emitter type", fxtest::plist(with(base, "emitterType", real(2))), "emitterType must be 0"},
        {"embedded TIFF", fxtest::plist(with(base, "textureImageData", embedded(tiff))),
         "TIFF image: refused, only PNG is supported"},
        {"embedded JPEG", fxtest::plist(with(base, "textureImageData", embedded(jpeg))),
         "not a PNG image: refused, only PNG is supported"},
        {"bad base64", fxtest::plist(with(base, "textureImageData", string("iVBO*R"))), "not valid base64"},
        {"not gzip", fxtest::plist(with(base, "textureImageData", string(fxtest::base64(hello)))),
         "not gzip data of at most 4 MiB"},
        {"unpacks too large",
         fxtest::plist(with(base, "textureImageData", embedded(std::vector<std::uint8_t>(5 << 20, 0)))),
         "not gzip data of at most 4 MiB"},
        {"oversized file", good + "<!--" + std::string(1 << 20, ' ') + "-->", "larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        warnings_.clear();
        ParticleConfig config;
        // Every case writes different content under the same name, so the rule of saying a fault
        // once per file content does not silence it.
        EXPECT_FALSE(load("broken.plist", c.content, config));
        // Stops the test here if the count is wrong, because the next lines read warnings_[0].
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find("broken.plist"), std::string::npos) << warnings_[0];
        EXPECT_NE(warnings_[0].find(c.fault), std::string::npos) << warnings_[0];
    }

    warnings_.clear();
    ParticleConfig config;
    // This name is never written, so the loader meets a path with no file behind it.
    EXPECT_FALSE(eng::loadParticleConfig((dir_.path() / "absent.plist").string(), config));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("absent.plist\": cannot be read"), std::string::npos) << warnings_[0];
}

TEST_F(ParticleLoader, CapsCountsAndRangesAndSaysSo) {
    // Unlike a broken file, a file with a value out of range still loads: the value is moved to
    // the nearest limit and one warning tells of it.
    struct Capped {
        const char* key;
        std::string value;
        const char* warning;
        std::function<void(const ParticleConfig&)> check;
    };
    // Both ends of a range are tried: 1000000 particles become 2000 and -5 become 0, and a speed
    // of -1e7 stops at -10000. The base particles are 20 points across, so 2000 of them cover
    // 800,000 square points, well under the area limit tested below, and no second warning
    // appears.
    const Capped cases[] = {
        {"maxParticles", integer(1000000), "maxParticles 1e+06 out of range, capped to 2000",
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 2000); }},
        {"maxParticles", integer(-5), "capped to 0",
         [](const ParticleConfig& c) { EXPECT_EQ(c.maxParticles, 0); }},
        {"particleLifespan", real(1e9), "capped to 60",
         [](const ParticleConfig& c) { EXPECT_EQ(c.lifespan, 60); }},
        {"startColorRed", real(7), "capped to 1",
         [](const ParticleConfig& c) { EXPECT_EQ(c.startColor.r, 1); }},
        {"startParticleSize", real(-3), "capped to 0",
         [](const ParticleConfig& c) { EXPECT_EQ(c.startSize, 0); }},
        {"speed", real(-1e7), "capped to -10000",
         [](const ParticleConfig& c) { EXPECT_EQ(c.speed, -10000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        warnings_.clear();
        ParticleConfig config;
        ASSERT_TRUE(load("big.plist", fxtest::plist(with(fxtest::gravityKeys(), c.key, c.value)), config));
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find("big.plist"), std::string::npos) << warnings_[0];
        EXPECT_NE(warnings_[0].find(c.warning), std::string::npos) << warnings_[0];
        c.check(config);
    }
}

// Large particles come fewer: all of them alive at their largest cover at most 1536 × 1536 points.
TEST_F(ParticleLoader, CapsTheCountOfLargeParticlesSoAFrameStaysWithinItsTime) {
    struct Case {
        const char* name;
        Keys keys;
        int maxParticles;
        const char* warning;  // null: none
    };
    const Keys base = fxtest::gravityKeys();
    // The limit is 1536 × 1536 = 2,359,296 square points, divided by the square of the largest
    // size and rounded down. 34 points give 2040, so 2000 fit; 48 points give exactly 1024; 100
    // points give 235.9, so 235. The largest size is the start or finish size plus its variance:
    // 150 + 50 = 200 gives 58.9, so 58. At 2048 points the division gives 0.56, yet one particle
    // is kept.
    const Case cases[] = {
        {"2,000 of 34 points fit",
         with(with(base, "maxParticles", integer(2000)), "startParticleSize", real(34)), 2000, nullptr},
        {"1,024 of 48 points cover all of it",
         with(with(base, "maxParticles", integer(1024)), "startParticleSize", real(48)), 1024, nullptr},
        {"1,025 of 48 points", with(with(base, "maxParticles", integer(1025)), "startParticleSize", real(48)),
         1024, "maxParticles 1025 of particles up to 48 points across capped to 1024"},
        {"2,000 of 100 points",
         with(with(base, "maxParticles", integer(2000)), "startParticleSize", real(100)), 235,
         "maxParticles 2000 of particles up to 100 points across capped to 235"},
        {"growing to 150 with a variance of 50",
         with(with(with(base, "maxParticles", integer(2000)), "finishParticleSize", real(150)),
              "finishParticleSizeVariance", real(50)),
         58, "up to 200 points across capped to 58"},
        {"every size beyond its cap",
         with(with(with(base, "maxParticles", integer(100)), "startParticleSize", real(1e6)),
              "startParticleSizeVariance", real(1e6)),
         1, "maxParticles 100 of particles up to 2048 points across capped to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings_.clear();
        ParticleConfig config;
        ASSERT_TRUE(load(std::string(c.name) + ".plist", fxtest::plist(c.keys), config));
        EXPECT_EQ(config.maxParticles, c.maxParticles);
        // Counts just the lines about the area. The last case also brings range warnings for its
        // sizes, so the total number of warnings would not tell.
        const std::size_t capLines =
            std::count_if(warnings_.begin(), warnings_.end(),
                          [](const std::string& w) { return w.find("points across") != std::string::npos; });
        EXPECT_EQ(capLines, c.warning ? 1u : 0u);
        // find() must not be given a null pointer, so cases without a warning end here.
        if (!c.warning) continue;
        const bool said = std::any_of(warnings_.begin(), warnings_.end(), [&](const std::string& w) {
            return w.find(c.warning) != std::string::npos;
        });
        // When the cap was not reported the list may be empty, and back() needs at least one line.
        EXPECT_TRUE(said) << (warnings_.empty() ? "" : warnings_.back());
    }
}

// Effects read their file each time they start; what is wrong with a file is said the first time.
TEST_F(ParticleLoader, SaysWhatIsWrongWithAFileOnceUntilTheFileChanges) {
    // The tags are never closed, so this is not XML at all and gives one warning.
    const std::string broken = "<plist><dict><key>maxParticles</key>";
    // Two values are out of range here, so this file gives two warnings.
    const std::string big =
        fxtest::plist(with(with(fxtest::gravityKeys(), "speed", real(1e7)), "particleLifespan", real(1e9)));
    ParticleConfig config;
    // load() writes the file again in each round with the same content. Writing alone must not
    // count as a change, and the results stay the same even when nothing is said any more.
    for (int time = 0; time < 3; ++time) {
        EXPECT_FALSE(load("broken.plist", broken, config));
        EXPECT_TRUE(load("big.plist", big, config));
        EXPECT_FALSE(eng::loadParticleConfig((dir_.path() / "absent.plist").string(), config));
    }
    // One line for the broken file, two for the big one and one for the absent one, all from the
    // first round. The order is that of the calls, and within big.plist the lifespan is reported
    // before the speed.
    ASSERT_EQ(warnings_.size(), 4u);
    EXPECT_NE(warnings_[0].find("broken.plist\": not a valid XML file"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[1].find("big.plist\": particleLifespan 1e+09 out of range"), std::string::npos)
        << warnings_[1];
    EXPECT_NE(warnings_[2].find("big.plist\": speed 1e+07 out of range"), std::string::npos) << warnings_[2];
    EXPECT_NE(warnings_[3].find("absent.plist\": cannot be read"), std::string::npos) << warnings_[3];

    warnings_.clear();
    // Still out of range, but the content is new: the first load speaks again and the second is
    // silent.
    const std::string changed = fxtest::plist(with(fxtest::gravityKeys(), "speed", real(2e7)));
    EXPECT_TRUE(load("big.plist", changed, config));
    EXPECT_TRUE(load("big.plist", changed, config));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("speed 2e+07 out of range"), std::string::npos) << warnings_[0];
}

// The effects the game shows: each loads cleanly with its texture inside, and only the two that the
// spa scene moves around and parks (spray and steam) run forever; every other one is never removed,
// so it must end by itself.
TEST_F(ParticleLoader, TheGamesDescriptionsLoadWithoutWarnings) {
    const std::set<std::string> forever = {"shower_particle.plist", "steam.plist"};
    const char* files[] = {"ExplodingRing.plist",
                           "dress.plist",
                           "Complete_Star_Blue_Particle.plist",
                           "ToolCompleteParticle.plist",
                           "attrection_star.plist",
                           "eyebrow.plist",
                           "like.plist",
                           "shower_particle.plist",
                           "steam.plist"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        ParticleConfig c;
        // These are the real assets, read by full path and not from the temporary directory.
        ASSERT_TRUE(eng::loadParticleConfig((test::assetDir() / file).string(), c));
        EXPECT_GT(c.maxParticles, 0);
        EXPECT_GT(c.lifespan, 0);
        EXPECT_FALSE(c.textureData.empty());
        if (forever.contains(file)) {
            EXPECT_EQ(c.duration, -1);
        } else {
            EXPECT_GT(c.duration, 0);
        }
    }
    // The list is not cleared between files, so this one check covers them all.
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

}  // namespace

// On a phone the description files sit inside the application package, opened by the platform's
// reader: the loader reads through it and keeps its size cap and its warnings.
TEST_F(ParticleLoader, ReadsThroughThePlatformsFileReader) {
    const std::string fountain = fxtest::plist(fxtest::gravityKeys());
    // The reader is set for the whole program and refers to the local fountain, so it has to be
    // taken out before the test ends.
    eng::Assets::setFileReader([&](const std::string& path, std::size_t maxBytes, std::string& out) {
        if (path == "package/big.plist") return eng::Assets::Read::TooLarge;
        if (path != "package/fountain.plist") return eng::Assets::Read::Missing;
        // maxBytes comes from the loader. The reader keeps to it and reports a larger file instead
        // of filling out.
        if (fountain.size() > maxBytes) return eng::Assets::Read::TooLarge;
        out = fountain;
        return eng::Assets::Read::Ok;
    });
    ParticleConfig c;
    const bool read = eng::loadParticleConfig("package/fountain.plist", c);
    const bool big = eng::loadParticleConfig("package/big.plist", c);
    const bool missing = eng::loadParticleConfig("package/none.plist", c);
    // The reader goes before the first check, so nothing that follows, here or in another test,
    // runs with it in place.
    eng::Assets::setFileReader(nullptr);
    EXPECT_TRUE(read);
    // The two refused loads were given the same c after the good one, so this also shows that they
    // left its count alone.
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FALSE(big);
    EXPECT_FALSE(missing);
    // Compares whole lines and their number, so the good file must have given no warning.
    EXPECT_EQ(warnings_, (std::vector<std::string>{"Particle file \"package/big.plist\": larger than 1 MiB",
                                                   "Particle file \"package/none.plist\": cannot be read"}));
    // The file system serves again.
    EXPECT_TRUE(load("again.plist", fountain, c));
}
