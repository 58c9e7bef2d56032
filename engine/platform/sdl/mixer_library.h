#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace eng {

// The SDL2_mixer functions the audio calls, by their names without "Mix_".
// clang-format off
#define QUILLORA_MIXER_FUNCTIONS(X)                                                                  \
    X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(QuerySpec) X(LoadMUS_RW) X(FreeMusic)          \
    X(PlayMusic) X(PauseMusic) X(ResumeMusic) X(HaltMusic) X(VolumeMusic) X(LoadWAV_RW)              \
    X(QuickLoad_RAW) X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Playing) X(GetChunk) X(Volume)     \
    X(SetPanning)
// clang-format on

struct MixerLibrary {
#define QUILLORA_MIXER_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    QUILLORA_MIXER_FUNCTIONS(QUILLORA_MIXER_MEMBER)
#undef QUILLORA_MIXER_MEMBER
};

// SDL2_mixer's functions: on the desktop from the library opened on the first call (once a run),
// elsewhere linked in. Null, with problem saying why, when the library cannot be opened.
const MixerLibrary* mixerLibrary(std::string& problem);

}  // namespace eng
