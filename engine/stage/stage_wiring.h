#pragma once

#include <string>

#include "engine/stage/stage.h"

namespace eng {

class Audio;
class HostCalls;
class KeyValueStore;
class Renderer;
class TextureCache;

// What a stage plays with that the program running it owns, and keeps longer than the stage.
struct StageWiring {
    Audio& audio;
    HostCalls& host;
    KeyValueStore& store;
    std::string deviceLanguage = "en";  // two-letter code
    // Where the stage draws each frame itself (the phone); null: its owner draws when it wants a
    // picture (a window every frame, headless only for screenshots).
    Renderer* drawsInto = nullptr;
    // Where its owner draws, when the stage does not: a transition's outgoing scene is drawn into it
    // off-screen while the incoming scene's images arrive, rather than in the transition's first frame.
    Renderer* capturesInto = nullptr;
};

// The services of a stage wired to these and to its images.
Services servicesFor(const StageWiring& wiring, TextureCache& textures);

}  // namespace eng
