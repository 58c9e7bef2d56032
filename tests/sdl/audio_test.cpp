// Sound over SDL2_mixer with SDL's dummy output: every call reaches the trace, a missing file is named
// once, and pitched, panned and looping effects play and stop without harm.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/gfx/texture.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_system.h"

namespace fs = std::filesystem;

namespace {

// A short 16-bit mono tone as a WAV file.
void writeTone(const fs::path& file) {
    // A tenth of a second: 2205 samples, 4410 bytes. A step of 0.1 radian per sample gives about
    // 351 Hz.
    constexpr int rate = 22050, samples = rate / 10;
    std::vector<std::int16_t> pcm(samples);
    for (int i = 0; i < samples; ++i) pcm[std::size_t(i)] = std::int16_t(8000 * std::sin(i * 0.1));
    // These write the machine's own byte order, which matches WAV only on a little-endian machine.
    const auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 of header and 4410 of samples make 4446,
    // in a file of 4454.
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    // The format chunk has 16 bytes: PCM, one channel, the sample rate, 44100 bytes a second, 2
    // bytes a frame and 16 bits a sample.
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    o.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("quillora-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeTone(dir_ / "tone.wav");
        eng::Assets::setRoot(dir_.string());
        eng::Trace::shared().setRecording(true);
        // The trace is shared by the whole process, so events of an earlier test would otherwise
        // show up in sounds().
        eng::Trace::shared().clear();
        // The sink holds this fixture's pointer, so TearDown must remove it before the fixture is
        // destroyed.
        sink_ = eng::addLogSink([this](eng::LogLevel level, const std::string& line) {
            if (level == eng::LogLevel::Warning) warnings_.push_back(line);
        });
    }
    void TearDown() override {
        eng::removeLogSink(sink_);
        eng::Trace::shared().setRecording(false);
        std::error_code ec;
        // With an error code the removal does not throw, so a leftover folder cannot fail a test.
        fs::remove_all(dir_, ec);
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& e : eng::Trace::shared().events())
            if (e.kind == "sound") out.push_back(e.text);
        return out;
    }
    fs::path dir_;
    int sink_ = 0;
    std::vector<std::string> warnings_;
    // Built before SetUp and destroyed after the test body, so SDL outlives the SdlAudio each test
    // makes as a local.
    eng::SdlSystem sdl_;
};

TEST_F(SdlAudioTest, EffectsPlayPitchedPannedAndLoopingAndAreTraced) {
    eng::SdlAudio audio;
    // Stops the test here, since without an open device the ids and warnings below would prove
    // nothing.
    ASSERT_NE(audio.driver(), "silent") << "SDL_AUDIODRIVER=dummy should always open";
    audio.setEffectsVolume(0.5f);
    const unsigned plain = audio.playEffect("tone.wav", false, 1.0f, 0.0f, 1.0f);
    const unsigned high = audio.playEffect("tone.wav", false, 1.5f, -1.0f, 0.8f);
    const unsigned looped = audio.playEffect("tone.wav", true, 0.5f, 1.0f, 1.0f);
    // A set drops duplicates, so a size of 3 means that the three ids differ.
    EXPECT_EQ(std::set<unsigned>({plain, high, looped}).size(), 3u);
    audio.stopEffect(looped);
    audio.stopAllEffects();
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.5f);
    EXPECT_TRUE(warnings_.empty());
    // The whole list is compared in order, so an extra sound event fails too; reading
    // effectsVolume() must therefore add none. The stopped id is known only at run time.
    const std::vector<std::string> want{
        "setEffectsVolume 0.5",
        "playEffect tone.wav loop=0 pitch=1 pan=0 gain=1",
        "playEffect tone.wav loop=0 pitch=1.5 pan=-1 gain=0.8",
        "playEffect tone.wav loop=1 pitch=0.5 pan=1 gain=1",
        "stopEffect " + std::to_string(looped),
        "stopAllEffects",
    };
    EXPECT_EQ(sounds(), want);
}

TEST_F(SdlAudioTest, MissingFilesAreNamedOnceAndTheGameGoesOn) {
    eng::SdlAudio audio;
    audio.playEffect("gone.mp3", false, 1.0f, 0.0f, 1.0f);
    // The pitch differs from the first call's, so the single warning is tied to the file and not
    // to the exact call.
    audio.playEffect("gone.mp3", false, 1.2f, 0.0f, 1.0f);
    audio.playBackgroundMusic("no-tune.mp3", true);
    // Volume, pause and resume must also work with no music loaded, and the volume must still be
    // remembered.
    audio.setBackgroundMusicVolume(0.35f);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.35f);
    const auto naming = [&](const std::string& f) {
        return std::count_if(warnings_.begin(), warnings_.end(),
                             [&](const std::string& w) { return w.find(f) != std::string::npos; });
    };
    EXPECT_EQ(naming("gone.mp3"), 1);
    EXPECT_EQ(naming("no-tune.mp3"), 1);
}

// A web page may make sound only after the player's first touch: until then the calls are traced and
// kept, and the start plays the music last asked for, paused as it was, at its volume.
TEST_F(SdlAudioTest, AudioStartedLaterPlaysTheMusicAskedForBeforeAtItsVolume) {
    eng::SdlAudio audio(eng::SdlAudio::Start::Later);
    EXPECT_EQ(audio.driver(), "silent");
    audio.setBackgroundMusicVolume(0.35f);
    audio.playBackgroundMusic("tone.wav", true);
    audio.pauseBackgroundMusic();
    audio.playEffect("tone.wav", false, 1.0f, 0.0f, 1.0f);
    const std::vector<std::string> traced{"setBackgroundMusicVolume 0.35",
                                          "playBackgroundMusic tone.wav loop=1", "pauseBackgroundMusic",
                                          "playEffect tone.wav loop=0 pitch=1 pan=0 gain=1"};
    // Compared before start(), so these lines can only come from the calls themselves.
    EXPECT_EQ(sounds(), traced);

    audio.start();
    ASSERT_NE(audio.driver(), "silent");
    // SDL_mixer counts paused music as playing, so both queries give 1 when the music was started
    // and then held.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    // Passing -1 asks for the volume without changing it. 0.35 * 128 is 44.8, so 45 expects
    // rounding; cutting off would give 44.
    EXPECT_EQ(Mix_VolumeMusic(-1), 45);  // 0.35 of 128
    audio.resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // A second start changes nothing.
    audio.start();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_TRUE(warnings_.empty());
}

}  // namespace
