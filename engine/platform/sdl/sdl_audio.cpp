#include "engine/platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/gfx/texture.h"
#include "engine/platform/sdl/mixer_library.h"
#include "engine/platform/sdl/sdl_files.h"

namespace eng {

namespace {

constexpr int kChannels = 32;
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;
// The game's longest music is under half a MiB; nothing near this is a sound of ours.
constexpr std::size_t kMaxSoundBytes = 32 << 20;

// Through the capped file access: a pipe or a device put in a sound's place neither blocks the game
// nor fills its memory.
bool readSound(const std::string& file, std::string& bytes, std::string& why) {
    const Assets::Read read = sdlReadFile(Assets::path(file), kMaxSoundBytes, bytes);
    why = readProblem(read, kMaxSoundBytes);
    if (read == Assets::Read::Ok && bytes.empty()) why = "the file is empty";
    return why.empty();
}

void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Trace::shared().emit("sound", text);
}

int mixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Whether any of SDL's Linux sound drivers could reach a device: a sound server's socket or a sound
// card's device files. Trying SDL's default drivers on a machine with none costs up to 100 ms, because
// quitting the failed driver waits for its device-watching thread.
bool soundOutputReachable() {
#ifdef __linux__
    if (std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(runtime) / socket, ec)) return true;
    for (const char* device : {"/dev/snd", "/dev/dsp"})
        if (std::filesystem::exists(device, ec)) return true;
    return false;
#else
    return true;
#endif
}

bool openDevice(const MixerLibrary& mix) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // SDL's dummy driver sleeps a buffer's length at a time, and closing it waits for that sleep: a
    // short buffer lets a headless run end at once. Nothing is heard, so nothing can crackle.
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    const int samples = driver && std::string_view(driver) == "dummy" ? 128 : 1024;
    if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, samples) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Linear-interpolated copy of 16-bit samples played pitch times faster.
std::vector<std::uint8_t> resample(const Mix_Chunk& in, int channels, float pitch) {
    const auto* src = reinterpret_cast<const Sint16*>(in.abuf);
    const std::size_t frames = in.alen / sizeof(Sint16) / std::size_t(channels);
    if (frames == 0) return {};
    const std::size_t outFrames = std::size_t(double(frames) / pitch);
    std::vector<std::uint8_t> out(outFrames * std::size_t(channels) * sizeof(Sint16));
    auto* dst = reinterpret_cast<Sint16*>(out.data());
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double pos = double(f) * pitch;
        const std::size_t i = std::min(std::size_t(pos), frames - 1), j = std::min(i + 1, frames - 1);
        const double t = pos - double(i);
        for (int c = 0; c < channels; ++c)
            dst[f * channels + c] = Sint16(src[i * channels + c] * (1 - t) + src[j * channels + c] * t);
    }
    return out;
}

}  // namespace

struct SdlAudio::Sound {
    explicit Sound(const MixerLibrary& library) : mix(library) {}
    const MixerLibrary& mix;
    Mix_Chunk* original = nullptr;
    struct Pitched {
        std::vector<std::uint8_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<int, Pitched> pitched;  // by pitch in hundredths

    ~Sound() {
        for (auto& [step, p] : pitched) mix.FreeChunk(p.chunk);
        if (original) mix.FreeChunk(original);
    }
};

SdlAudio::SdlAudio(Start when) {
    if (when == Start::Now) start();
}

void SdlAudio::start() {
    if (started_) return;
    started_ = true;
    std::string missing;
    mix_ = mixerLibrary(missing);
    if (!mix_) {
        logWarning("the sound library cannot be loaded (%s); the game runs silent", missing.c_str());
        return;
    }
    // A driver named by the user is always tried as named.
    const bool tryDefault = std::getenv("SDL_AUDIODRIVER") || soundOutputReachable();
    if (tryDefault && openDevice(*mix_)) {
        driver_ = "default";
    } else {
        // SDL picks its dummy driver only when it is named.
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        const std::string saved = previous ? previous : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (openDevice(*mix_)) driver_ = "dummy";
        if (previous)
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    open_ = driver_ != "silent";
    if (!open_) {
        logWarning("no audio device could be opened; the game runs silent");
        return;
    }
    mix_->AllocateChannels(kChannels);
    mix_->VolumeMusic(mixVolume(musicVolume_));
    if (Mix_Music* m = musicFile_.empty() ? nullptr : music(musicFile_)) {
        mix_->PlayMusic(m, musicLoop_ ? -1 : 1);
        if (musicPaused_) mix_->PauseMusic();
    }
}

std::size_t SdlAudio::keptBytes() const {
    std::size_t kept = 0;
    for (const auto& [file, sound] : sounds_) {
        if (sound->original) kept += sound->original->alen;
        for (const auto& [step, p] : sound->pitched) kept += p.samples.size();
    }
    return kept;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    mix_->HaltChannel(-1);
    mix_->HaltMusic();
    playing_.clear();
    sounds_.clear();
    for (auto& [file, m] : music_)
        if (m) mix_->FreeMusic(m);
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudio::music(const std::string& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    // The music streams from its bytes while it plays, so they are kept with it.
    std::string& bytes = musicBytes_[file];
    Mix_Music* m = nullptr;
    if (std::string why; readSound(file, bytes, why))
        m = mix_->LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    else
        logWarning("cannot load music %s: %s", file.c_str(), why.c_str());
    if (!m && !bytes.empty()) logWarning("cannot load music %s: %s", file.c_str(), Mix_GetError());
    if (!m) bytes.clear();
    music_.emplace(file, m);
    return m;
}

Mix_Chunk* SdlAudio::chunk(const std::string& file, float pitch) {
    auto it = sounds_.find(file);
    if (it == sounds_.end()) {
        auto sound = std::make_unique<Sound>(*mix_);
        std::string bytes, why;
        if (readSound(file, bytes, why)) {
            sound->original = mix_->LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
            if (!sound->original) why = Mix_GetError();
        }
        if (!sound->original) logWarning("cannot load sound %s: %s", file.c_str(), why.c_str());
        it = sounds_.emplace(file, std::move(sound)).first;
    }
    Sound& sound = *it->second;
    const int step = int(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100));
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!sound.original || step == 100 || !mix_->QuerySpec(&frequency, &format, &channels) ||
        format != AUDIO_S16SYS || sound.original->alen == 0)
        return sound.original;
    auto p = sound.pitched.find(step);
    if (p == sound.pitched.end()) {
        Sound::Pitched copy;
        copy.samples = resample(*sound.original, channels, float(step) / 100);
        copy.chunk = mix_->QuickLoad_RAW(copy.samples.data(), Uint32(copy.samples.size()));
        p = sound.pitched.emplace(step, std::move(copy)).first;
    }
    // A sound too short to resample plays as recorded.
    return p->second.chunk && p->second.chunk->alen > 0 ? p->second.chunk : sound.original;
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    trace("playBackgroundMusic %s loop=%d", file.c_str(), loop ? 1 : 0);
    musicFile_ = file;
    musicLoop_ = loop;
    musicPaused_ = false;
    if (!open_) return;
    if (Mix_Music* m = music(file)) {
        mix_->VolumeMusic(mixVolume(musicVolume_));
        mix_->PlayMusic(m, loop ? -1 : 1);
    }
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    trace("setBackgroundMusicVolume %g", volume);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) mix_->VolumeMusic(mixVolume(musicVolume_));
}

void SdlAudio::resumeBackgroundMusic() {
    trace("resumeBackgroundMusic");
    musicPaused_ = false;
    if (open_) mix_->ResumeMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    trace("pauseBackgroundMusic");
    musicPaused_ = true;
    if (open_) mix_->PauseMusic();
}

void SdlAudio::applyVolume(const Playing& p) const {
    mix_->Volume(p.channel, mixVolume(p.gain * effectsVolume_));
}

bool SdlAudio::stillPlaying(const Playing& p) const {
    return mix_->Playing(p.channel) && mix_->GetChunk(p.channel) == p.chunk;
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    trace("playEffect %s loop=%d pitch=%g pan=%g gain=%g", file.c_str(), loop ? 1 : 0, pitch, pan, gain);
    const unsigned id = nextId_++;
    if (!open_) return id;
    Mix_Chunk* c = chunk(file, pitch);
    if (!c) return id;
    std::erase_if(playing_, [this](const auto& entry) { return !stillPlaying(entry.second); });
    const int channel = mix_->PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return id;
    const Playing p{channel, c, std::clamp(gain, 0.0f, 1.0f)};
    applyVolume(p);
    const float balance = std::clamp(pan, -1.0f, 1.0f);
    mix_->SetPanning(channel, Uint8(std::lround(255 * std::min(1.0f, 1 - balance))),
                     Uint8(std::lround(255 * std::min(1.0f, 1 + balance))));
    playing_[id] = p;
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    trace("stopEffect %u", id);
    auto it = playing_.find(id);
    if (it == playing_.end()) return;
    // The channel may have been reused by a later effect; only stop it while it still plays this one.
    if (stillPlaying(it->second)) mix_->HaltChannel(it->second.channel);
    playing_.erase(it);
}

void SdlAudio::stopAllEffects() {
    trace("stopAllEffects");
    if (open_) mix_->HaltChannel(-1);
    playing_.clear();
}

void SdlAudio::setEffectsVolume(float volume) {
    trace("setEffectsVolume %g", volume);
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (const auto& [id, p] : playing_)
        if (stillPlaying(p)) applyVolume(p);
}

}  // namespace eng
