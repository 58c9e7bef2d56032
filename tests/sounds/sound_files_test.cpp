// The game's sounds decoded by SDL2_mixer, the decoder the game plays them with: every file decodes,
// the looping ones join end to start without a jump or a gap, and the music lasts at least 30 s.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kAssets = QUILLORA_ASSET_DIR;

const char* const kEffects[] = {"ohwow.mp3",          "cool.mp3",          "nice1.mp3",
                                "pretty.mp3",         "Perfect.mp3",       "click.mp3",
                                "tap_sound.mp3",      "play_btn.mp3",      "level_viewtap.mp3",
                                "texture_change.mp3", "Particle_sound.mp3"};
const char* const kLoops[] = {"Cream_playing.mp3", "shower.mp3", "towel_playing.mp3", "steam_playing.mp3",
                              "sorrelwind.mp3"};

class SoundFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        int channels = 0;
        Mix_QuerySpec(&rate_, &format_, &channels);
        channels_ = channels;
        ASSERT_EQ(format_, AUDIO_S16SYS);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // The first channel of the decoded file, as played.
    static std::vector<double> decode(const char* file) {
        Mix_Chunk* chunk = Mix_LoadWAV((kAssets / file).c_str());
        EXPECT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
        std::vector<double> out;
        if (!chunk) return out;
        auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        std::size_t frames = chunk->alen / sizeof(std::int16_t) / std::size_t(channels_);
        for (std::size_t i = 0; i < frames; ++i) out.push_back(pcm[i * std::size_t(channels_)] / 32768.0);
        Mix_FreeChunk(chunk);
        return out;
    }

    static int rate_, channels_;
    static Uint16 format_;
};

int SoundFiles::rate_ = 0;
int SoundFiles::channels_ = 1;
Uint16 SoundFiles::format_ = 0;

double rms(const std::vector<double>& s, std::size_t begin, std::size_t end) {
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / double(end - begin));
}

// The value below which all but a thousandth of the values lie.
double nearMax(std::vector<double> values) {
    auto at = values.begin() + std::ptrdiff_t(values.size() * 999 / 1000);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

TEST_F(SoundFiles, EveryEffectDecodesToSound) {
    for (const char* file : kEffects) {
        SCOPED_TRACE(file);
        auto samples = decode(file);
        ASSERT_GT(samples.size(), std::size_t(rate_) / 50) << "at least 20 ms";
        EXPECT_GT(rms(samples, 0, samples.size()), 0.02) << "not silent";
    }
}

TEST_F(SoundFiles, LoopsJoinEndToStartWithoutAJumpOrAGap) {
    for (const char* file : kLoops) {
        SCOPED_TRACE(file);
        auto s = decode(file);
        ASSERT_GT(s.size(), std::size_t(rate_));
        const std::size_t n = s.size();
        // Within the sound, how far one sample and the slope move from one sample to the next.
        std::vector<double> step, bend;
        for (std::size_t i = 2; i < n; ++i) {
            step.push_back(std::abs(s[i] - s[i - 1]));
            bend.push_back(std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
        }
        const double seamStep = std::abs(s[0] - s[n - 1]);
        const double seamBend = std::abs(s[0] - 2 * s[n - 1] + s[n - 2]);
        EXPECT_LE(seamStep, nearMax(step)) << "jump in value at the seam";
        EXPECT_LE(seamBend, nearMax(bend)) << "jump in slope at the seam";
        // Decoder padding would show as silence at an end, a gap heard at every repeat.
        const std::size_t edge = std::size_t(rate_) / 50;
        const double whole = rms(s, 0, n);
        EXPECT_GT(rms(s, 0, edge), whole / 10) << "quiet start";
        EXPECT_GT(rms(s, n - edge, n), whole / 10) << "quiet end";
    }
}

TEST_F(SoundFiles, TheMusicPlaysForAtLeastThirtySeconds) {
    Mix_Music* music = Mix_LoadMUS((kAssets / "sorrelwind.mp3").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_GE(Mix_MusicDuration(music), 30.0);
    Mix_FreeMusic(music);
    EXPECT_GE(decode("sorrelwind.mp3").size(), std::size_t(rate_) * 30);
}

}  // namespace
