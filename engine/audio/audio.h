#pragma once

#include <string>

namespace eng {

// The game's sound facade. Volumes are 0..1.
class Audio {
  public:
    virtual ~Audio() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    // Returns an id for stopEffect; pan −1..1, pitch 1 = as recorded.
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
};

}  // namespace eng
