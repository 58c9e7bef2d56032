#include "engine/platform/sdl/sdl_textures.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/gfx/png_check.h"
#include "engine/platform/sdl/sdl_files.h"
#include "engine/platform/sdl/sdl_renderer.h"

namespace eng {

namespace {

// No game image comes near this; a bigger file is not read into memory at all.
constexpr std::size_t kMaxFileBytes = 64 << 20;

// Through SDL's file access, so that on a phone the images come out of the application package.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, ImageProblem& problem) {
    std::string bytes;
    switch (sdlReadFile(path, kMaxFileBytes, bytes)) {
        case Assets::Read::Ok:
            break;
        case Assets::Read::Missing:
            problem = {"not found", ""};
            return false;
        case Assets::Read::TooLarge:
            problem = {"too large",
                       "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"};
            return false;
    }
    if (bytes.empty()) {
        problem = {"broken", "the file is empty"};
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

std::shared_ptr<Texture> fromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return SdlRenderer::wrap(tex, name, w, h);
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit()) TTF_Init();
}

SdlTextures::~SdlTextures() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

std::shared_ptr<Texture> SdlTextures::loadFile(const std::string& path, ImageProblem& problem) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes, problem)) return nullptr;
    return loadMemory(path, bytes, problem);
}

std::shared_ptr<Texture> SdlTextures::loadMemory(const std::string& name,
                                                 const std::vector<std::uint8_t>& bytes,
                                                 ImageProblem& problem) {
    std::vector<std::uint8_t> decodable;
    const PngReport report = checkPng(bytes, &decodable);
    switch (report.verdict) {
        case PngVerdict::Ok:
            break;
        case PngVerdict::TooLarge:
            problem = {"too large", report.problem};
            return nullptr;
        case PngVerdict::NotPng:
        case PngVerdict::Broken:
            problem = {"broken", report.problem};
            return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(decodable.data(), int(decodable.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!surface) problem = {"broken", std::string("the decoder refused it: ") + IMG_GetError()};
    auto texture = fromSurface(renderer_, surface, name);
    if (texture) ++uploads_;
    return texture;
}

_TTF_Font* SdlTextures::font(const std::string& path, int pointSize) {
    auto key = std::make_pair(path, pointSize);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) it = fonts_.emplace(key, TTF_OpenFont(path.c_str(), pointSize)).first;
    return it->second;
}

std::shared_ptr<Texture> SdlTextures::renderText(const std::string& text, const std::string& fontPath,
                                                 float size, Color3B color) {
    const int points = std::max(1, int(std::lround(size)));
    TTF_Font* f = font(fontPath, points);
    if (!f) return nullptr;
    if (text.empty()) {
        // SDL_ttf refuses to render nothing; an empty label is as tall as its font and draws nothing.
        auto t = std::make_shared<Texture>();
        t->name = fontPath;
        t->height = TTF_FontHeight(f);
        return t;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    auto texture = fromSurface(renderer_, surface, text);
    if (texture) ++uploads_;
    return texture;
}

}  // namespace eng
