#include <SDL2/SDL.h>

#include <cstring>

#include "engine/platform/sdl/sdl_renderer.h"

namespace eng {

// Mesa's llvmpipe fills pixels only when the GL context is flushed or the picture shown: a capture
// drawn ahead would otherwise be filled in the frame that first shows it.
void SdlRenderer::finishDrawing() {
    flush();
    SDL_RenderFlush(renderer_);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return;
    using GlFlush = void (*)();
    // Looked up in the context that is current: the renderer's, whose queue just ran.
    if (const auto glFlush = reinterpret_cast<GlFlush>(SDL_GL_GetProcAddress("glFlush"))) glFlush();
}

}  // namespace eng
