// On SDL's OpenGL renderer the engine's images (with and without alpha) are stored unsized and blue
// first, the layout Mesa's llvmpipe draws rectangles of through its fast paths, and still hold exactly
// the image's pixels; render targets stay as SDL makes them (see blue_first_textures.h).
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/png_write.h"
#include "engine/platform/sdl/sdl_renderer.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "gl_window.h"

using sdltest::OpenGlWindow;

namespace {

constexpr int kW = 37, kH = 21;

// The internal format the texture's storage was last specified with.
GLint internalFormat(SDL_Texture* texture) {
    using GetTexLevelParameteriv = void(APIENTRY*)(GLenum, GLint, GLenum, GLint*);
    const auto get =
        reinterpret_cast<GetTexLevelParameteriv>(SDL_GL_GetProcAddress("glGetTexLevelParameteriv"));
    GLint format = 0;
    if (get && SDL_GL_BindTexture(texture, nullptr, nullptr) == 0) {
        get(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        SDL_GL_UnbindTexture(texture);
    }
    return format;
}

// Red, green, blue, alpha bytes of a kW × kH image; translucent in places when withAlpha.
std::vector<std::uint8_t> imagePixels(bool withAlpha) {
    std::vector<std::uint8_t> rgba(std::size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * kW + x) * 4];
            p[0] = std::uint8_t(x * 7);
            p[1] = std::uint8_t(y * 12);
            p[2] = std::uint8_t(255 - x * 5);
            p[3] = withAlpha ? std::uint8_t(40 + (x + y) * 4) : 255;
        }
    return rgba;
}

// The texture copied texel for texel, unblended, into the target, read back as red, green, blue, alpha.
std::vector<std::uint8_t> copiedThrough(SDL_Renderer* r, SDL_Texture* texture, SDL_Texture* target) {
    SDL_SetRenderTarget(r, target);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    const SDL_Rect whole{0, 0, kW, kH};
    SDL_RenderCopy(r, texture, nullptr, &whole);
    std::vector<std::uint8_t> out(std::size_t(kW) * kH * 4);
    SDL_RenderReadPixels(r, &whole, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
    SDL_SetRenderTarget(r, nullptr);
    return out;
}

TEST_F(OpenGlWindow, ImagesAreStoredBlueFirstAndKeepTheirPixels) {
    SDL_Renderer* r = window().renderer();
    {
        eng::SdlRenderer renderer(r);
        eng::SdlTextures textures(r);
        const std::shared_ptr<eng::Texture> target = renderer.createTarget(kW, kH);
        ASSERT_NE(target, nullptr);
        SDL_Texture* targetTexture = eng::SdlRenderer::sdlTexture(*target);
        EXPECT_EQ(internalFormat(targetTexture), GL_RGBA8) << "the render target, as SDL makes it";
        for (const bool withAlpha : {true, false}) {
            SCOPED_TRACE(withAlpha ? "an image with alpha" : "an opaque image");
            const std::vector<std::uint8_t> rgba = imagePixels(withAlpha);
            const std::vector<std::uint8_t> png = eng::encodePng({rgba.data(), std::size_t(kW) * 4, kW, kH});
            eng::ImageProblem problem;
            const std::shared_ptr<eng::Texture> image = textures.loadMemory("image.png", png, problem);
            ASSERT_NE(image, nullptr) << problem.what;
            SDL_Texture* texture = eng::SdlRenderer::sdlTexture(*image);
            Uint32 format = 0;
            SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
            EXPECT_EQ(format, SDL_PIXELFORMAT_ARGB8888) << SDL_GetPixelFormatName(format);
            // Sized GL_RGBA8, SDL's own choice, is what Mesa stores red first.
            EXPECT_EQ(internalFormat(texture), GL_RGBA);
            EXPECT_EQ(copiedThrough(r, texture, targetTexture), rgba);
        }
    }
}

}  // namespace
