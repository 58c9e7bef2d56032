#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/gfx/texture.h"
#include "engine/platform/sdl/png_decoders.h"

struct SDL_Renderer;
struct _TTF_Font;

namespace eng {

struct TextLibrary;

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

    // From now on images (files and particle files' own) decode on this many threads: loadFile and
    // loadMemory give the texture at once with its size, and its pixels come with deliverImages or
    // finishImages. An image the header check refuses is still refused at once; one found damaged
    // later is reported then and draws nothing.
    void decodeInBackground(int threads);
    std::size_t imagesDue() const override { return due_.size(); }
    void deliverImages(double seconds) override;
    void finishImages() override;
    bool isDue(const Texture& texture) const override;
    void holdBackAllBut(const std::vector<const Texture*>& drawn) override;
    void stopHoldingBack() override;
    // One thread at idle priority decodes them while frames leave the core spare; a screen asking for
    // an image still on its way has it decoded as any other, and the one ahead is let go. Beyond
    // kPrefetchBytes of pixels waiting (memory is short) further images are not decoded ahead.
    void prefetchFile(const std::string& path, std::uint64_t mark) override;
    void dropPrefetched(std::uint64_t before) override;
    void uploadPrefetched(double seconds) override;
    bool decodesInBackground() const override { return decoders_ != nullptr; }
    // Some of the images asked ahead are still decoding.
    bool prefetching();

    // Images and texts turned into textures since the last call.
    int takeUploads() { return std::exchange(uploads_, 0); }
    // Image files asked for since the last call, and of those the ones found decoded ahead.
    struct Asked {
        int files = 0;
        int prefetched = 0;
    };
    Asked takeAsked() { return std::exchange(asked_, {}); }

  private:
    std::shared_ptr<Texture> decodeNow(const std::string& name, const std::vector<std::uint8_t>& bytes,
                                       ImageProblem& problem);
    // The texture at once with its size from the header; its pixels come from the decoder threads.
    std::shared_ptr<Texture> decodeLater(const std::string& name, std::vector<std::uint8_t> bytes,
                                         ImageProblem& problem);
    _TTF_Font* font(const std::string& path, int pointSize);
    void collect(bool wait);
    void upload(PngDecoders::Decoded& decoded);
    // The texture of an image decoded ahead, its pixels due at the next delivery; null when it is not
    // decoded yet (it is then let go) or was never asked ahead.
    std::shared_ptr<Texture> takePrefetched(const std::string& path);
    void collectPrefetched();

    SDL_Renderer* renderer_;
    // The software renderer's surface holds blue, green, red, alpha: an opaque image laid out so is
    // copied as it is, where the other order costs a swap of red and blue at every pixel. Images with
    // alpha stay RGBA there: SDL blends its own layout with another rounding, which over a few stacked
    // translucent edges moves a channel by up to 8.
    // On SDL's "opengl" renderer every image is laid out blue first, which its textures are then
    // stored as (blue_first_textures.h).
    PixelOrder opaqueOrder_ = PixelOrder::Rgba;
    PixelOrder alphaOrder_ = PixelOrder::Rgba;
    // The software renderer's images are decoded straight into their textures.
    bool software_ = false;
    // SDL2_ttf's functions, opened and started with the first font.
    const TextLibrary* text_ = nullptr;
    bool textMissing_ = false;
    std::map<std::string, std::string> fontBytes_;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    int uploads_ = 0;
    std::unique_ptr<PngDecoders> decoders_;
    std::uint64_t nextImage_ = 0;
    // Handed out and not yet given pixels, by job; a texture the game let go meanwhile is not uploaded.
    std::map<std::uint64_t, std::weak_ptr<Texture>> due_;
    std::vector<PngDecoders::Decoded> decoded_;  // decoded, waiting for their upload
    std::set<std::uint64_t> held_;               // jobs held back, see holdBackAllBut
    struct Prefetched {
        std::uint64_t id = 0;
        std::uint64_t mark = 0;
        PngReport header;
        std::size_t bytes = 0;  // its pixels, 4 bytes each
        bool done = false;
        PngDecoders::Decoded decoded;
        std::shared_ptr<Texture> texture;  // uploaded in a frame's spare time
    };
    // What an upload takes per byte, to judge whether the next fits in spare time: at first what a
    // screen-sized image takes on a slow GL drawn in software (about 9 ms), then twice the recent ones.
    double uploadSecondsPerByte_ = 3e-9;
    std::unique_ptr<PngDecoders> prefetcher_;
    std::map<std::string, Prefetched> prefetched_;  // by path
    std::size_t prefetchedBytes_ = 0;
    Asked asked_;
};

}  // namespace eng
