#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/gfx/texture.h"

struct SDL_Renderer;
struct _TTF_Font;

namespace eng {

// Real textures for an SDL renderer: PNG files through SDL2_image's PNG decoder only (each file is
// checked whole against damage and the size caps first, see png_check.h), text through SDL2_ttf. Textures
// belong to the renderer they were made for and must be released before it.
class SdlTextures : public TextureSource {
  public:
    explicit SdlTextures(SDL_Renderer* renderer);
    ~SdlTextures() override;
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    std::shared_ptr<Texture> loadFile(const std::string& path, ImageProblem& problem) override;
    std::shared_ptr<Texture> loadMemory(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                        ImageProblem& problem) override;
    std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontPath, float size,
                                        Color3B color) override;

    // Images and texts turned into textures since the last call.
    int takeUploads() { return std::exchange(uploads_, 0); }

  private:
    _TTF_Font* font(const std::string& path, int pointSize);

    SDL_Renderer* renderer_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    int uploads_ = 0;
};

}  // namespace eng
