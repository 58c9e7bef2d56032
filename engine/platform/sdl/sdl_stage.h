#pragma once

#include <memory>
#include <string>

#include "engine/gfx/texture_cache.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/stage/stage.h"
#include "engine/stage/stage_wiring.h"

namespace eng {

class SdlRenderer;

// A stage playing on SDL: the images decoded for one renderer, the cache that keeps them, and the
// stage wired to those and to its owner's sound, host and store. The desktop program, the web page,
// the phone, the benchmarks and the SDL tests make their stage so. The stage goes first, its images
// after it.
class SdlStage {
  public:
    SdlStage(SdlRenderer& renderer, const StageWiring& wiring);
    // On images another owner keeps for the same renderer (benchmarks sharing one warm cache).
    SdlStage(TextureCache& shared, const StageWiring& wiring);
    SdlStage(const SdlStage&) = delete;
    SdlStage& operator=(const SdlStage&) = delete;

    Stage& stage() const { return *stage_; }
    TextureCache& textures() const { return textures_; }
    // The decoder of the stage's own images; null on shared ones.
    SdlTextures* imageSource() const { return source_.get(); }
    // From now on the stage's own images decode on this many threads (a window), and a screen replaced
    // lets go of every image no node holds any more: one that comes back is decoded again while the
    // screen before it plays on, so keeping it would only hold its pixels, which on a GL drawn in
    // software (llvmpipe) are the program's own memory.
    void decodeInBackground(int threads);

  private:
    // Destroyed from the last: the scenes let go of their textures before the cache and decoder go.
    std::unique_ptr<SdlTextures> source_;
    std::unique_ptr<TextureCache> ownTextures_;
    TextureCache& textures_;
    std::unique_ptr<Stage> stage_;
};

}  // namespace eng
