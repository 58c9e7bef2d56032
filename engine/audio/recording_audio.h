#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace eng {

// Plays nothing; records every call (and emits it to the trace as kind "sound"):
// "playBackgroundMusic theme.mp3 loop=1", "setBackgroundMusicVolume 0.35",
// "playEffect click.mp3 loop=0 pitch=1 pan=0 gain=1", "setEffectsVolume 1", "resumeBackgroundMusic", …
class RecordingAudio : public Audio {
  public:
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

    const std::vector<std::string>& calls() const { return calls_; }
    // Files passed to playEffect, in order.
    std::vector<std::string> effectsPlayed() const;
    // Files of the looping effects started and not stopped since (by their id or all at once), in
    // the order they started; clear() leaves them, as it leaves the sounds playing.
    std::vector<std::string> loopsPlaying() const;
    void clear() { calls_.clear(); }

  private:
    void record(const std::string& call);
    std::vector<std::string> calls_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
    std::map<unsigned, std::string> loops_;
};

}  // namespace eng
