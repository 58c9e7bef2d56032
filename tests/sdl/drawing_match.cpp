#include "drawing_match.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/gfx/png_check.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/sdl/sdl_renderer.h"
#include "engine/platform/sdl/sdl_textures.h"
#include "engine/stage/stage.h"

namespace fs = std::filesystem;

namespace sdltest {

namespace {

constexpr int kW = 768, kH = 1024;
constexpr SDL_Color kClear{40, 60, 90, 255};
// A pixel matches when no channel is off by more than this; a picture when nearly all pixels do.
constexpr int kTolerance = 2;
constexpr double kShare = 0.999;

using Pixels = std::vector<Uint32>;

Pixels readPixels(SDL_Renderer* renderer) {
    Pixels pixels(std::size_t(kW) * kH);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kW * 4) != 0)
        ADD_FAILURE() << "SDL_RenderReadPixels: " << SDL_GetError();
    return pixels;
}

int channelGap(Uint32 p, Uint32 q) {
    int gap = 0;
    for (int shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
    return gap;
}

// Share of matching pixels, and where the first mismatch is (for the failure message).
double matchingShare(const Pixels& got, const Pixels& want, int& firstX, int& firstY) {
    std::size_t same = 0;
    firstX = firstY = -1;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (channelGap(got[i], want[i]) <= kTolerance) {
            ++same;
        } else if (firstX < 0) {
            firstX = int(i % kW);
            firstY = int(i / kW);
        }
    }
    return double(same) / double(got.size());
}

void expectSame(const Pixels& got, const Pixels& want, const std::string& what) {
    int x = 0, y = 0;
    const double share = matchingShare(got, want, x, y);
    EXPECT_GE(share, kShare) << what << ": only " << share * 100 << " % of the pixels match; the first "
                             << "that does not is at (" << x << ", " << y << ") from the top left";
}

// The engine drawing into the given SDL renderer with the real PNG loader.
class EngineOn {
  public:
    EngineOn(SDL_Renderer* renderer, const std::string& assetRoot)
        : renderer_(renderer), textures_(renderer), cache_(textures_) {
        eng::Assets::setRoot(assetRoot);
        renderer_.setPresents(false);
        eng::Services services;
        services.textures = &cache_;
        stage_ = std::make_unique<eng::Stage>(services);
    }

    // The picture of one sprite of the image, arranged by place, over the clear colour.
    Pixels draw(const std::string& image, const std::function<void(eng::Sprite&)>& place) {
        auto scene = eng::Scene::create();
        eng::Sprite* sprite = scene->addChild(eng::Sprite::create(image));
        EXPECT_GT(sprite->contentSize().width, 0) << image << " did not load";
        place(*sprite);
        renderer_.beginFrame({kClear.r, kClear.g, kClear.b, kClear.a});
        eng::drawTree(*scene, renderer_);
        renderer_.endFrame();
        return readPixels(renderer_.sdl());
    }

  private:
    eng::SdlRenderer renderer_;
    eng::SdlTextures textures_;
    eng::TextureCache cache_;
    std::unique_ptr<eng::Stage> stage_;
};

// The same image drawn by plain SDL calls over the clear colour.
Pixels drawPlain(SDL_Renderer* renderer, const fs::path& file,
                 const std::function<void(SDL_Renderer*, SDL_Texture*)>& copy) {
    SDL_Texture* texture = IMG_LoadTexture(renderer, file.string().c_str());
    EXPECT_NE(texture, nullptr) << file << ": " << IMG_GetError();
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, kClear.r, kClear.g, kClear.b, kClear.a);
    SDL_RenderClear(renderer);
    if (texture) {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        copy(renderer, texture);
        SDL_DestroyTexture(texture);
    }
    return readPixels(renderer);
}

// The file's own pixels over the clear colour, straight from the decoder.
Pixels decoded(const fs::path& file) {
    Pixels pixels(std::size_t(kW) * kH, 0);
    SDL_Surface* image = IMG_Load(file.string().c_str());
    EXPECT_NE(image, nullptr) << file << ": " << IMG_GetError();
    if (!image) return pixels;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, kClear.r, kClear.g, kClear.b, kClear.a));
    SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(image, nullptr, canvas, nullptr);
    for (int y = 0; y < kH; ++y)
        std::copy_n(
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(canvas->pixels) + y * canvas->pitch),
            kW, pixels.begin() + std::ptrdiff_t(y) * kW);
    SDL_FreeSurface(canvas);
    SDL_FreeSurface(image);
    return pixels;
}

bool fullScreen(const fs::path& file) {
    std::vector<std::uint8_t> head(64);
    std::FILE* f = std::fopen(file.string().c_str(), "rb");
    if (!f) return false;
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    const eng::PngReport header = eng::checkPngHeader(head);
    return header.verdict == eng::PngVerdict::Ok && header.width == kW && header.height == kH;
}

// A smooth picture (neighbouring texels differ by about one step) whose edge fades out over 128 texels,
// so ways of sampling that differ only in rounding give nearly the same pixels, edges included.
void writeSmoothImage(const fs::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int edge = std::min({x, y, kW - 1 - x, kH - 1 - y});
            const Uint32 pixel = SDL_MapRGBA(s->format, Uint8(60 + x / 6), Uint8(30 + y / 6),
                                             Uint8(150 + (x - y) / 12), Uint8(std::min(255, edge * 2)));
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = pixel;
        }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// Squares of 3 × 3 texels in two colours far apart, 101 × 77: an odd size, so a sprite anchored at its
// centre on a whole canvas point has its corner half a pixel off the whole pixels, and any filtering
// across that half pixel shows on every square's edge.
void writeCheckedImage(const fs::path& file) {
    constexpr int w = 101, h = 77;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool dark = (x / 3 + y / 3) % 2 == 0;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                dark ? SDL_MapRGBA(s->format, 30, 20, 90, 255) : SDL_MapRGBA(s->format, 250, 220, 120, 255);
        }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

}  // namespace

std::vector<std::string> expectBackgroundsMatchTheirFiles(SDL_Renderer* renderer) {
    std::vector<std::string> checked;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(QUILLORA_ASSET_DIR))
        if (entry.path().extension() == ".png" && fullScreen(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    EngineOn engine(renderer, QUILLORA_ASSET_DIR);
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const Pixels drawn = engine.draw(name, [](eng::Sprite& s) { s.setPosition(kW / 2.0f, kH / 2.0f); });
        expectSame(drawn, decoded(file), name + " at exact fit");
        checked.push_back(name);
    }
    return checked;
}

void expectSpritesMatchPlainSdl(SDL_Renderer* renderer) {
    const fs::path dir =
        fs::temp_directory_path() / ("quillora-match-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    writeSmoothImage(dir / "smooth.png");
    writeCheckedImage(dir / "checked.png");
    struct Case {
        const char* name;
        std::function<void(eng::Sprite&)> place;
        std::function<void(SDL_Renderer*, SDL_Texture*)> plain;
        const char* image = "smooth.png";
    };
    // The scaled sprite: centre (300, 400) of the canvas, 0.6 of its size, so its top left is at
    // (69.6, 316.8) in target pixels and it is 460.8 × 614.4 pixels large. Both renderers draw it on
    // the whole pixels SDL's software renderer copies such a rectangle to: from (69, 316), 460 × 614.
    const std::array cases{
        Case{"turned by 15 degrees",
             [](eng::Sprite& s) {
                 s.setPosition(kW / 2.0f, kH / 2.0f);
                 s.setRotation(15);
             },
             [](SDL_Renderer* r, SDL_Texture* t) {
                 SDL_RenderCopyExF(r, t, nullptr, nullptr, 15, nullptr, SDL_FLIP_NONE);
             }},
        Case{"scaled to 0.6",
             [](eng::Sprite& s) {
                 s.setPosition(300, 400);
                 s.setScale(0.6f);
             },
             [](SDL_Renderer* r, SDL_Texture* t) {
                 const SDL_Rect to{69, 316, 460, 614};
                 SDL_RenderCopy(r, t, nullptr, &to);
             }},
        Case{"as it is, its edge fading out", [](eng::Sprite& s) { s.setPosition(kW / 2.0f, kH / 2.0f); },
             [](SDL_Renderer* r, SDL_Texture* t) { SDL_RenderCopy(r, t, nullptr, nullptr); }},
        // Ways of blending that round differently drift apart over a stack of translucent edges.
        Case{"six times over itself",
             [](eng::Sprite& s) {
                 s.setPosition(kW / 2.0f, kH / 2.0f);
                 for (int i = 0; i < 5; ++i)
                     s.addChild(eng::Sprite::create("smooth.png"))->setPosition(kW / 2.0f, kH / 2.0f);
             },
             [](SDL_Renderer* r, SDL_Texture* t) {
                 for (int i = 0; i < 6; ++i) SDL_RenderCopy(r, t, nullptr, nullptr);
             }},
        Case{"at half opacity",
             [](eng::Sprite& s) {
                 s.setPosition(kW / 2.0f, kH / 2.0f);
                 s.setOpacity(128);
             },
             [](SDL_Renderer* r, SDL_Texture* t) {
                 SDL_SetTextureAlphaMod(t, 128);
                 SDL_RenderCopy(r, t, nullptr, nullptr);
             }},
        // Centred on (300, 400): its corner at (249.5, 585.5) in target pixels, copied from (249, 585).
        Case{"drawn 1:1 half a pixel off the whole pixels", [](eng::Sprite& s) { s.setPosition(300, 400); },
             [](SDL_Renderer* r, SDL_Texture* t) {
                 const SDL_Rect to{249, 585, 101, 77};
                 SDL_RenderCopy(r, t, nullptr, &to);
             },
             "checked.png"},
    };
    {
        EngineOn engine(renderer, dir.string());
        for (const Case& c : cases) {
            const Pixels drawn = engine.draw(c.image, c.place);
            expectSame(drawn, drawPlain(renderer, dir / c.image, c.plain), std::string("a sprite ") + c.name);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace sdltest
