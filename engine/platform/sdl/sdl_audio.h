#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

struct MixerLibrary;

// Sound over SDL2_mixer (on the desktop opened with the output, mixer_library.h; when it cannot be
// loaded a warning says so and the game runs silent). Opening tries the default audio driver, then SDL's
// dummy driver (which SDL only uses when asked by name); when neither opens, every call is accepted and
// nothing is heard. Each file is decoded once. Pan is a balance: the far side is turned down linearly, the
// near side stays at full level. Pitch is approximated by a resampled copy of the effect (faster and higher,
// or slower and lower, as a tape would), made once per file and pitch step of 1/100.
// Every call is also written to the trace as kind "sound".
class SdlAudio : public Audio {
  public:
    // A web page may not start its sound before the player touches it: such a page makes its audio
    // Later and calls start() on the first touch; the desktop calls it once the first frame is up.
    // Until then calls are traced and kept (the volumes,
    // the music asked for and whether it is paused), effects are not heard.
    enum class Start { Now, Later };
    explicit SdlAudio(Start when = Start::Now);
    // Opens the output (once; later calls do nothing) and plays the music asked for so far.
    void start();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Bytes of the decoded files and pitched copies kept for reuse (a long run tells what it keeps on
    // purpose from what it loses).
    std::size_t keptBytes() const;

    // "default", "dummy" or "silent": which output opened.
    const std::string& driver() const { return driver_; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return musicVolume_; }
    void resumeBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

  private:
    struct Sound;
    struct Playing {
        int channel;
        Mix_Chunk* chunk;
        float gain;
    };
    Mix_Chunk* chunk(const std::string& file, float pitch);
    Mix_Music* music(const std::string& file);
    void applyVolume(const Playing& p) const;
    bool stillPlaying(const Playing& p) const;

    // SDL2_mixer's functions, once start() found them.
    const MixerLibrary* mix_ = nullptr;
    std::string driver_ = "silent";
    bool started_ = false;
    bool open_ = false;
    // The music last asked for, so that a later start plays it.
    std::string musicFile_;
    bool musicLoop_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
    std::map<std::string, std::string> musicBytes_;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, std::unique_ptr<Sound>> sounds_;
    std::map<unsigned, Playing> playing_;
};

}  // namespace eng
