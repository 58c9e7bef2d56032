/*
 * Turns a wiring's references into the pointers a stage holds without owning; unusedTextureBytes
 * and outgoingGoesOnceCaptured are not set here and keep their defaults.
 */
#include "engine/stage/stage_wiring.h"

namespace eng {

Services servicesFor(const StageWiring& wiring, TextureCache& textures) {
    Services services;
    services.audio = &wiring.audio;
    services.host = &wiring.host;
    services.store = &wiring.store;
    services.textures = &textures;
    services.renderer = wiring.drawsInto;
    services.captures = wiring.capturesInto;
    services.deviceLanguage = wiring.deviceLanguage;
    return services;
}

}  // namespace eng
