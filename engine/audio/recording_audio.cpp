/*
 * Turns playback and volume calls into text lines, kept in a list and emitted to the trace.
 * Volumes and running loops are also held as state of their own. The list of played effects is
 * instead parsed back out of the recorded lines, so the wording written by playEffect() and the
 * parser must change together.
 */
#include "engine/audio/recording_audio.h"

#include <cstdio>

#include "engine/core/trace.h"

namespace eng {

namespace {

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

void RecordingAudio::record(const std::string& call) {
    calls_.push_back(call);
    Trace::shared().emit("sound", call);
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic " + file + " loop=" + (loop ? "1" : "0"));
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    record("setBackgroundMusicVolume " + number(volume));
}

void RecordingAudio::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
}

void RecordingAudio::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    record("playEffect " + file + " loop=" + (loop ? "1" : "0") + " pitch=" + number(pitch) +
           " pan=" + number(pan) + " gain=" + number(gain));
    // Ids count up from 1, so the map's order is also the order in which the loops started.
    if (loop) loops_[nextId_] = file;
    return nextId_++;
}

void RecordingAudio::stopEffect(unsigned id) {
    record("stopEffect " + std::to_string(id));
    // Erasing the id of a one-shot effect, which was never stored, does nothing.
    loops_.erase(id);
}

void RecordingAudio::stopAllEffects() {
    record("stopAllEffects");
    loops_.clear();
}

std::vector<std::string> RecordingAudio::loopsPlaying() const {
    std::vector<std::string> files;
    for (const auto& [id, file] : loops_) files.push_back(file);
    return files;
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    record("setEffectsVolume " + number(volume));
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
    static const std::string prefix = "playEffect ";
    std::vector<std::string> files;
    for (const std::string& call : calls_) {
        if (call.rfind(prefix, 0) != 0) continue;
        // Searching from the end keeps a file name whole even if it contains " loop=" itself.
        const std::size_t end = call.rfind(" loop=");
        files.push_back(call.substr(prefix.size(), end - prefix.size()));
    }
    return files;
}

}  // namespace eng
