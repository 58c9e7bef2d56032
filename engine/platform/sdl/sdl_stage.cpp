/*
 * Wires a stage to a texture cache, its own or a shared one, and can later move its own decoding
 * to background threads.
 */
#include "engine/platform/sdl/sdl_stage.h"

#include "engine/platform/sdl/sdl_renderer.h"

namespace eng {

SdlStage::SdlStage(SdlRenderer& renderer, const StageWiring& wiring)
    : source_(std::make_unique<SdlTextures>(renderer.sdl())),
      ownTextures_(std::make_unique<TextureCache>(*source_)),
      textures_(*ownTextures_),
      stage_(std::make_unique<Stage>(servicesFor(wiring, textures_))) {}

// Leaves source_ and ownTextures_ null, so decodeInBackground does nothing on a shared cache.
SdlStage::SdlStage(TextureCache& shared, const StageWiring& wiring)
    : textures_(shared), stage_(std::make_unique<Stage>(servicesFor(wiring, textures_))) {}

void SdlStage::decodeInBackground(int threads) {
    if (!source_ || threads <= 0) return;
    source_->decodeInBackground(threads);
    // Edits a copy of the current services, so the wiring from construction is kept apart from
    // these two settings.
    Services services = stage_->services();
    services.unusedTextureBytes = 0;
    services.outgoingGoesOnceCaptured = true;
    stage_->setServices(std::move(services));
}

}  // namespace eng
