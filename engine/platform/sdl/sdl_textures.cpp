#include "engine/platform/sdl/sdl_textures.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/gfx/png_check.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/sdl/blue_first_textures.h"
#include "engine/platform/sdl/sdl_files.h"
#include "engine/platform/sdl/sdl_renderer.h"
#include "engine/platform/sdl/text_library.h"

namespace eng {

namespace {

// No game image comes near this; a bigger file is not read into memory at all.
constexpr std::size_t kMaxFileBytes = 64 << 20;
// The game's font is a few hundred kilobytes; the largest families are about 20 MiB.
constexpr std::size_t kMaxFontBytes = 32 << 20;
// Pixels decoded ahead and not yet asked for: the game's largest screen shows about 18 MB of images.
constexpr std::size_t kPrefetchBytes = std::size_t(24) << 20;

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
        case Assets::Read::NotAFile:
            problem = {"not readable", "it is not a file"};
            return false;
    }
    if (bytes.empty()) {
        problem = {"broken", "the file is empty"};
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

std::shared_ptr<Texture> wrapImage(SDL_Texture* tex, const std::string& name, int w, int h) {
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return SdlRenderer::wrap(tex, name, w, h);
}

std::shared_ptr<Texture> fromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    SDL_Texture* tex = createTextureFrom(renderer, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    return wrapImage(tex, name, w, h);
}

// A texture of the software renderer is a surface of its own, reached by locking it: the picture is
// decoded straight into it instead of into a surface copied into it. Any other surface decodePng
// returns (the library's, for a kind of PNG the asset build never writes) is copied as usual.
std::shared_ptr<Texture> decodedIntoTexture(SDL_Renderer* renderer, const std::vector<std::uint8_t>& bytes,
                                            const std::string& name, ImageProblem& problem, PngReport& header,
                                            ImageAlpha& alpha) {
    SDL_Texture* tex = nullptr;
    void* pixels = nullptr;
    auto intoTexture = [&](int w, int h, std::uint32_t format) -> SDL_Surface* {
        tex = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        int pitch = 0;
        if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0)
            return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
        if (tex) SDL_DestroyTexture(tex);
        tex = nullptr;
        return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    };
    SDL_Surface* surface = decodePng(bytes, problem, header, &alpha, PixelOrder::Bgra, intoTexture);
    if (!tex || !surface || surface->pixels != pixels) {
        if (tex) SDL_DestroyTexture(tex);
        return fromSurface(renderer, surface, name);
    }
    SDL_UnlockTexture(tex);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    return wrapImage(tex, name, w, h);
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        software_ = true;
        opaqueOrder_ = PixelOrder::Bgra;
    }
    if (storesBlueFirst(renderer)) opaqueOrder_ = alphaOrder_ = PixelOrder::Bgra;
}

SdlTextures::~SdlTextures() {
    decoders_.reset();
    prefetcher_.reset();
    for (auto& [path, p] : prefetched_) SDL_FreeSurface(p.decoded.surface);
    for (PngDecoders::Decoded& d : decoded_) SDL_FreeSurface(d.surface);
    for (auto& [key, f] : fonts_)
        if (f) text_->CloseFont(f);
    if (text_) text_->Quit();
}

std::shared_ptr<Texture> SdlTextures::loadFile(const std::string& path, ImageProblem& problem) {
    std::vector<std::uint8_t> bytes;
    ++asked_.files;
    if (auto texture = takePrefetched(path)) {
        ++asked_.prefetched;
        return texture;
    }
    if (!readFile(path, bytes, problem)) return nullptr;
    if (!decoders_) return decodeNow(path, bytes, problem);
    return decodeLater(path, std::move(bytes), problem);
}

void SdlTextures::prefetchFile(const std::string& path, std::uint64_t mark) {
    if (!decoders_) return;
    if (const auto asked = prefetched_.find(path); asked != prefetched_.end()) {
        asked->second.mark = mark;
        return;
    }
    std::vector<std::uint8_t> bytes;
    ImageProblem problem;
    // A file missing or refused by its header is reported when the screen asks for it, as ever.
    if (!readFile(path, bytes, problem)) return;
    Prefetched p;
    p.header = checkPngHeader(bytes);
    if (p.header.verdict != PngVerdict::Ok) return;
    p.bytes = std::size_t(p.header.width) * std::size_t(p.header.height) * 4;
    if (prefetchedBytes_ + p.bytes > kPrefetchBytes) return;
    if (!prefetcher_)
        prefetcher_ =
            std::make_unique<PngDecoders>(1, opaqueOrder_, alphaOrder_, PngDecoders::Priority::Idle);
    p.id = ++nextImage_;
    p.mark = mark;
    prefetcher_->submit(p.id, std::move(bytes));
    prefetchedBytes_ += p.bytes;
    prefetched_.emplace(path, std::move(p));
}

void SdlTextures::collectPrefetched() {
    if (!prefetcher_) return;
    for (PngDecoders::Decoded& d : prefetcher_->take(false)) {
        const auto it = std::find_if(prefetched_.begin(), prefetched_.end(),
                                     [&](const auto& entry) { return entry.second.id == d.id; });
        if (it == prefetched_.end()) {
            SDL_FreeSurface(d.surface);
            continue;
        }
        it->second.done = true;
        it->second.decoded = std::move(d);
    }
}

std::shared_ptr<Texture> SdlTextures::takePrefetched(const std::string& path) {
    if (prefetched_.empty()) return nullptr;
    collectPrefetched();
    const auto it = prefetched_.find(path);
    if (it == prefetched_.end()) return nullptr;
    Prefetched p = std::move(it->second);
    prefetched_.erase(it);
    prefetchedBytes_ -= p.bytes;
    if (!p.done) {
        // Still on its way at idle priority, which a busy machine may starve: decoded again at once.
        prefetcher_->drop(p.id);
        return nullptr;
    }
    if (p.texture) return p.texture;
    // Uploaded by the next delivery, as if just decoded; a file found damaged is reported then.
    auto texture = std::make_shared<Texture>();
    texture->name = path;
    placeImage(*texture, p.header);
    due_[p.id] = texture;
    decoded_.push_back(std::move(p.decoded));
    return texture;
}

void SdlTextures::uploadPrefetched(double seconds) {
    if (prefetched_.empty()) return;
    collectPrefetched();
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto& [path, p] : prefetched_) {
        // A damaged file is left to be reported when the screen asks for it.
        if (!p.done || p.texture || !p.decoded.surface) continue;
        const double before = elapsed();
        if (before + double(p.bytes) * uploadSecondsPerByte_ >= seconds) continue;
        auto made = fromSurface(renderer_, p.decoded.surface, path);
        p.decoded.surface = nullptr;
        if (!made) {
            p.done = false;  // decoded again when asked for
            continue;
        }
        placeImage(*made, p.header);
        made->opaque = p.decoded.alpha.opaque;
        made->opaqueInside = p.decoded.alpha.opaqueInside;
        p.texture = made;
        ++uploads_;
        // Judged by the recent ones, twice over: one upload the machine slowed would stop all the others.
        uploadSecondsPerByte_ = (uploadSecondsPerByte_ + 2 * (elapsed() - before) / double(p.bytes)) / 2;
    }
}

bool SdlTextures::prefetching() {
    collectPrefetched();
    return std::any_of(prefetched_.begin(), prefetched_.end(),
                       [](const auto& entry) { return !entry.second.done; });
}

void SdlTextures::dropPrefetched(std::uint64_t before) {
    collectPrefetched();
    for (auto it = prefetched_.begin(); it != prefetched_.end();) {
        Prefetched& p = it->second;
        if (p.mark >= before) {
            ++it;
            continue;
        }
        if (p.done)
            SDL_FreeSurface(p.decoded.surface);
        else
            prefetcher_->drop(p.id);
        prefetchedBytes_ -= p.bytes;
        it = prefetched_.erase(it);
    }
}

// A particle file's image too: decoded here on the frame loop's thread, it would wait for the
// decoder's lock behind a whole screen's images.
std::shared_ptr<Texture> SdlTextures::loadMemory(const std::string& name,
                                                 const std::vector<std::uint8_t>& bytes,
                                                 ImageProblem& problem) {
    if (!decoders_) return decodeNow(name, bytes, problem);
    return decodeLater(name, bytes, problem);
}

std::shared_ptr<Texture> SdlTextures::decodeNow(const std::string& name,
                                                const std::vector<std::uint8_t>& bytes,
                                                ImageProblem& problem) {
    PngReport header;
    ImageAlpha alpha;
    auto texture =
        software_
            ? decodedIntoTexture(renderer_, bytes, name, problem, header, alpha)
            : fromSurface(renderer_, decodePng(bytes, problem, header, &alpha, opaqueOrder_, {}, alphaOrder_),
                          name);
    if (!texture) return nullptr;
    placeImage(*texture, header);
    texture->opaque = alpha.opaque;
    texture->opaqueInside = alpha.opaqueInside;
    ++uploads_;
    return texture;
}

std::shared_ptr<Texture> SdlTextures::decodeLater(const std::string& name, std::vector<std::uint8_t> bytes,
                                                  ImageProblem& problem) {
    const PngReport header = checkPngHeader(bytes);
    if (header.verdict != PngVerdict::Ok) {
        problem = {header.verdict == PngVerdict::TooLarge ? "too large" : "broken", header.problem};
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    placeImage(*texture, header);
    due_[++nextImage_] = texture;
    decoders_->submit(nextImage_, std::move(bytes));
    return texture;
}

void SdlTextures::decodeInBackground(int threads) {
    if (!decoders_ && threads > 0)
        decoders_ = std::make_unique<PngDecoders>(threads, opaqueOrder_, alphaOrder_);
}

void SdlTextures::collect(bool wait) {
    for (PngDecoders::Decoded& d : decoders_->take(wait)) decoded_.push_back(std::move(d));
}

void SdlTextures::upload(PngDecoders::Decoded& decoded) {
    const auto it = due_.find(decoded.id);
    std::shared_ptr<Texture> texture = it != due_.end() ? it->second.lock() : nullptr;
    if (it != due_.end()) due_.erase(it);
    if (!texture) {
        SDL_FreeSurface(decoded.surface);
        return;
    }
    if (!decoded.surface) {
        warnAbout(texture->name, decoded.problem);
        return;
    }
    if (auto made = fromSurface(renderer_, decoded.surface, texture->name)) {
        texture->handle = made->handle;
        texture->opaque = decoded.alpha.opaque;
        texture->opaqueInside = decoded.alpha.opaqueInside;
        ++uploads_;
    }
}

void SdlTextures::deliverImages(double seconds) {
    if (!decoders_ || due_.empty()) return;
    collect(false);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // One upload at least; then another only while it would likely fit, judged by the longest so far.
    // Those held back stay for later.
    std::vector<PngDecoders::Decoded> later;
    double longest = 0;
    bool full = false;
    for (PngDecoders::Decoded& d : decoded_) {
        if (full || held_.count(d.id) != 0) {
            later.push_back(std::move(d));
            continue;
        }
        const double before = elapsed();
        upload(d);
        const double now = elapsed();
        longest = std::max(longest, now - before);
        full = now + longest >= seconds;
    }
    decoded_ = std::move(later);
}

bool SdlTextures::isDue(const Texture& texture) const {
    return std::any_of(due_.begin(), due_.end(),
                       [&](const auto& entry) { return entry.second.lock().get() == &texture; });
}

void SdlTextures::holdBackAllBut(const std::vector<const Texture*>& drawn) {
    if (!decoders_) return;
    held_.clear();
    for (const auto& [id, texture] : due_) {
        const std::shared_ptr<Texture> t = texture.lock();
        if (std::find(drawn.begin(), drawn.end(), t.get()) == drawn.end()) held_.insert(id);
    }
    decoders_->hold(held_);
}

void SdlTextures::stopHoldingBack() {
    if (held_.empty()) return;
    held_.clear();
    decoders_->hold({});
}

void SdlTextures::finishImages() {
    if (!decoders_) return;
    stopHoldingBack();
    while (!due_.empty()) {
        collect(decoded_.empty());
        for (PngDecoders::Decoded& d : decoded_) upload(d);
        decoded_.clear();
    }
}

_TTF_Font* SdlTextures::font(const std::string& path, int pointSize) {
    auto key = std::make_pair(path, pointSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // Read once through the capped file access and kept: the font reads its glyphs from these bytes
    // for as long as it is open.
    auto bytes = fontBytes_.find(path);
    if (bytes == fontBytes_.end()) {
        std::string read;
        if (sdlReadFile(path, kMaxFontBytes, read) != Assets::Read::Ok) read.clear();
        bytes = fontBytes_.emplace(path, std::move(read)).first;
    }
    if (!text_ && !textMissing_) {
        std::string missing;
        text_ = textLibrary(missing);
        if (text_ && text_->Init() != 0) {
            logWarning("cannot start the text library: %s; text is not drawn", SDL_GetError());
            text_ = nullptr;
        } else if (!text_) {
            logWarning("the text library cannot be loaded (%s); text is not drawn", missing.c_str());
        }
        textMissing_ = !text_;
    }
    TTF_Font* f = !text_ || bytes->second.empty()
                      ? nullptr
                      : text_->OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), int(bytes->second.size())),
                                          1, pointSize);
    return fonts_.emplace(key, f).first->second;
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
        t->height = text_->FontHeight(f);
        return t;
    }
    SDL_Surface* surface =
        text_->RenderUTF8_Blended(f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    auto texture = fromSurface(renderer_, surface, text);
    if (texture) ++uploads_;
    return texture;
}

}  // namespace eng
