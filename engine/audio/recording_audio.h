#pragma once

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
    void clear() { calls_.clear(); }

  private:
    void record(const std::string& call);
    std::vector<std::string> calls_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace eng
