#include "engine/platform/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/gfx/png_write.h"
#include "engine/platform/sdl/blue_first_textures.h"
#include "engine/platform/sdl/retained_picture.h"
#include "engine/platform/sdl/software_triangles.h"

namespace eng {

namespace {

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

// Quads are split along the diagonal from their second to their fourth corner: that is the pair of
// triangles SDL's software renderer recognises as a rectangle and copies.
constexpr std::array<int, 6> kQuadIndices{0, 1, 3, 1, 2, 3};

// An unturned, unmirrored transform: the quad is a rectangle that a plain copy or fill draws the same.
// How a batch is blended: an opaque image under an opaque tint not at all.
SDL_BlendMode batchBlend(const SDL_Texture* texture, bool opaque, BlendMode blend) {
    return texture && opaque ? SDL_BLENDMODE_NONE : sdlBlend(blend);
}

// The whole pixels where an upright quad shows only opaque texels (the texels' rectangle drawn from
// (x0, y0), kx and ky pixels a texel): nearest, the texels' own pixels; filtered, those whose sample and
// its neighbours all lie a texel inside the opaque ones.
std::array<int, 4> opaquePixels(const Texture& texture, const Rect& texels, float x0, float y0, float kx,
                                float ky, bool nearest) {
    Rect opaque = texture.opaqueInside;
    if (opaque.size == Size{} && texture.opaque)
        opaque = Rect(0, 0, texture.storedRect().size.width, texture.storedRect().size.height);
    const float inset = nearest ? 0.0f : 1.0f;
    const float tx0 = std::max(opaque.minX() + inset, texels.minX()),
                tx1 = std::min(opaque.maxX() - inset, texels.maxX());
    const float ty0 = std::max(opaque.minY() + inset, texels.minY()),
                ty1 = std::min(opaque.maxY() - inset, texels.maxY());
    if (tx1 <= tx0 || ty1 <= ty0) return {};
    const float margin = nearest ? 0.0f : 1.0f;
    const int left = int(std::ceil(x0 + (tx0 - texels.minX()) * kx + margin));
    const int right = int(std::floor(x0 + (tx1 - texels.minX()) * kx - margin));
    const int top = int(std::ceil(y0 + (ty0 - texels.minY()) * ky + margin));
    const int bottom = int(std::floor(y0 + (ty1 - texels.minY()) * ky - margin));
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

bool isUpright(const AffineTransform& t) {
    return t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0;
}

// A kept picture blends once into 8 bits a channel and is then copied: on a window of fewer bits
// each draw would have rounded its own blend, and the pixels would not be a full redraw's. (Asked of
// the window's pixel format: SDL's OpenGL attribute query is not safe in a WebGL page.)
bool eightBitsAChannel(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_UNKNOWN);
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (format == SDL_PIXELFORMAT_UNKNOWN || !SDL_PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &a))
        return true;
    auto atLeast8 = [](Uint32 mask) { return std::popcount(mask) >= 8; };
    return atLeast8(r) && atLeast8(g) && atLeast8(b);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size canvas) : renderer_(renderer), canvas_(canvas) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    readTargetSize();
    setKeepsPicture(!software_ && eightBitsAChannel(renderer_));
}

void SdlRenderer::setKeepsPicture(bool on) {
    // The software renderer copies and fills outside the batches, and a scaled copy clipped there may
    // take other texels than unclipped: it draws each frame whole.
    if (on && !software_) {
        if (!picture_) picture_ = std::make_unique<RetainedPicture>(renderer_);
    } else {
        picture_.reset();
    }
}

double SdlRenderer::drawnShare() const {
    return picture_ ? picture_->drawnShare() : 1.0;
}

SdlRenderer::~SdlRenderer() = default;

SDL_Texture* SdlRenderer::sdlTexture(const Texture& texture) {
    return static_cast<SDL_Texture*>(texture.handle.get());
}

std::shared_ptr<Texture> SdlRenderer::wrap(SDL_Texture* texture, std::string name, int width, int height) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = width;
    t->height = height;
    t->handle =
        std::shared_ptr<void>(texture, [](void* p) { SDL_DestroyTexture(static_cast<SDL_Texture*>(p)); });
    return t;
}

// The canvas-to-pixel scale of the current target, read when the target changes (and once per frame
// for the window, which may have been resized), not for every quad. On the window or surface the
// canvas is drawn in a viewport: SDL clips to it and places the canvas's corner there.
void SdlRenderer::readTargetSize() {
    if (!targets_.empty()) {
        kx_ = float(targets_.back()->width) / canvas_.width;
        ky_ = float(targets_.back()->height) / canvas_.height;
        return;
    }
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    const Rect shown = canvasInFrame({float(pw), float(ph)}, canvas_, fit_);
    const SDL_Rect viewport{int(shown.origin.x), int(shown.origin.y), int(shown.size.width),
                            int(shown.size.height)};
    SDL_RenderSetViewport(renderer_, &viewport);
    kx_ = shown.size.width / canvas_.width;
    ky_ = shown.size.height / canvas_.height;
}

void SdlRenderer::beginFrame(Color4B clear) {
    // Copies on the whole size that the last frame did not draw are let go: a screen left behind keeps
    // none.
    std::erase_if(wholeCopies_, [this](const auto& entry) {
        return entry.second.usedIn < frames_ || entry.second.of.expired();
    });
    ++frames_;
    targets_.clear();
    batch_.clear();
    counts_ = {};
    SDL_SetRenderTarget(renderer_, nullptr);
    readTargetSize();
    listing_ = picture_ != nullptr;
    if (listing_) {
        picture_->begin(clear);
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    flush();
    finishPicture();
    if (presents_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::finishPicture() {
    if (!listing_) return;
    listing_ = false;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    picture_->finish(viewport, [this](const DrawItem& item, SDL_BlendMode blend) { drawItem(item, blend); });
    applyClip();
}

void SdlRenderer::applyClip() {
    const SDL_Rect clip{clip_[0], clip_[1], clip_[2], clip_[3]};
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip : nullptr);
}

void SdlRenderer::drawItem(const DrawItem& item, int sdlBlendMode) {
    drawBatch(item.texture, item.width, item.height, sdlBlendMode, item.nearest, item.vertices, item.indices);
}

void SdlRenderer::warmUp() {
    SDL_Texture* tex = createImageTexture(renderer_, 2, 2);
    if (!tex) return;
    const std::uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
    SDL_UpdateTexture(tex, nullptr, white, 2 * sizeof(std::uint32_t));
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const std::shared_ptr<Texture> pixel = wrap(tex, "warm-up", 2, 2);
    pixel->opaque = true;
    const AffineTransform at = AffineTransform::identity();
    // Drawn 1:1 (where the target is the canvas' size: nearest sampling) and scaled (filtered), blended,
    // added and opaque (no blending).
    auto drawEachKind = [&] {
        for (const float side : {2.0f, 3.0f}) {
            for (const BlendMode blend : {BlendMode::Normal, BlendMode::Additive})
                drawTexture(*pixel, {0, 0, 2, 2}, {side, side}, at, {255, 255, 255, 128}, blend);
            drawTexture(*pixel, {0, 0, 2, 2}, {side, side}, at, {255, 255, 255, 255}, BlendMode::Normal);
        }
        fillRect({2, 2}, at, {0, 0, 0, 128});
    };
    beginFrame({0, 0, 0, 255});
    const std::shared_ptr<Texture> target = createTarget(int(canvas_.width), int(canvas_.height));
    pushTarget(target);
    drawEachKind();
    popTarget();
    drawEachKind();
    // A corner of it is enough: the shaders do not depend on how much is drawn.
    if (target) drawTexture(*target, {0, 0, 2, 2}, {2, 2}, at, {255, 255, 255, 255}, BlendMode::Normal);
    flush();
    SDL_RenderFlush(renderer_);
}

bool SdlRenderer::savePng(const std::string& path) {
    flush();
    finishPicture();
    // SDL reads the viewport: the canvas without the bars beside it.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    const int w = viewport.w, h = viewport.h;
    if (w <= 0 || h <= 0) {
        logError("cannot save %s: the canvas has no size on the output", path.c_str());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool saved = surface != nullptr && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                                            surface->pixels, surface->pitch) == 0;
    std::string problem;
    if (saved && !writePng(path,
                           {static_cast<const std::uint8_t*>(surface->pixels), std::size_t(surface->pitch),
                            std::uint32_t(w), std::uint32_t(h), false, true},
                           problem)) {
        logError("cannot write %s: %s", path.c_str(), problem.c_str());
        saved = false;
    } else if (!saved) {
        logError("cannot read the picture back for %s: %s", path.c_str(), SDL_GetError());
    }
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

SDL_Vertex SdlRenderer::toTarget(const Vertex& v) const {
    return SDL_Vertex{SDL_FPoint{v.position.x * kx_, (canvas_.height - v.position.y) * ky_},
                      sdlColor(v.color), SDL_FPoint{v.uv.x, v.uv.y}};
}

SDL_FRect SdlRenderer::toTarget(float x, float y, float w, float h) const {
    return SDL_FRect{x * kx_, (canvas_.height - y - h) * ky_, w * kx_, h * ky_};
}

// Consecutive triangles of one texture and blend mode wait here and go to SDL in one call.
void SdlRenderer::add(const Texture* texture, BlendMode blend, std::span<const Vertex> vertices,
                      std::span<const int> indices, Look look) {
    startBatch(texture, blend, look);
    const int base = int(batch_.vertices.size());
    for (const Vertex& v : vertices) batch_.vertices.push_back(toTarget(v));
    for (int i : indices) batch_.indices.push_back(base + i);
}

void SdlRenderer::addPlaced(const Texture* texture, BlendMode blend, const std::array<SDL_Vertex, 4>& quad,
                            Look look) {
    startBatch(texture, blend, look);
    const int base = int(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), quad.begin(), quad.end());
    for (int i : kQuadIndices) batch_.indices.push_back(base + i);
}

void SdlRenderer::startBatch(const Texture* texture, BlendMode blend, const Look& look) {
    SDL_Texture* drawn = look.drawn;
    SDL_Texture* tex = drawn ? drawn : texture ? sdlTexture(*texture) : nullptr;
    if (!batch_.vertices.empty() && (batch_.texture != tex || batch_.blend != blend ||
                                     batch_.opaque != look.opaque || batch_.nearest != look.nearest))
        flush();
    if (!batch_.vertices.empty()) return;
    batch_.texture = tex;
    // Held until the batch is drawn: a transition's target may be let go before that.
    batch_.keepAlive = look.keep ? look.keep : texture ? texture->handle : nullptr;
    const Rect stored = !texture ? Rect()
                        : drawn && drawn != sdlTexture(*texture)
                            ? Rect(0, 0, float(texture->width), float(texture->height))
                            : texture->storedRect();
    batch_.width = int(stored.size.width);
    batch_.height = int(stored.size.height);
    batch_.blend = blend;
    batch_.opaque = look.opaque;
    batch_.nearest = look.nearest;
}

void SdlRenderer::flush() {
    if (batch_.vertices.empty()) return;
    if (listing_) {
        listBatch();
        return;
    }
    if (picture_ && targets_.empty()) picture_->forget();
    drawBatch(batch_.texture, batch_.width, batch_.height,
              batchBlend(batch_.texture, batch_.opaque, batch_.blend), batch_.nearest, batch_.vertices,
              batch_.indices);
    batch_.clear();
    dropWholeCopies();
}

// The batch as the window would get it, its vectors handed over for the empty ones of the list's item.
void SdlRenderer::listBatch() {
    DrawItem& item = picture_->list().add();
    item.texture = batch_.texture;
    item.held = batch_.keepAlive;
    item.owner = batch_.keepAlive;
    item.width = batch_.width;
    item.height = batch_.height;
    item.blend = batchBlend(batch_.texture, batch_.opaque, batch_.blend);
    item.nearest = batch_.nearest;
    item.clipped = clipped_;
    item.clip = SDL_Rect{clip_[0], clip_[1], clip_[2], clip_[3]};
    item.covers = SDL_Rect{batch_.covers[0], batch_.covers[1], batch_.covers[2], batch_.covers[3]};
    item.take(batch_.vertices, batch_.indices);
    batch_.clear();
}

void SdlRenderer::drawBatch(SDL_Texture* texture, int width, int height, int sdlBlendMode, bool nearest,
                            const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    const auto mode = SDL_BlendMode(sdlBlendMode);
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
        // A texture's sampling is not part of SDL's queued draws: those queued with the other one are
        // drawn first.
        const SDL_ScaleMode want = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
        SDL_ScaleMode now = want;
        if (SDL_GetTextureScaleMode(texture, &now) == 0 && now != want) {
            SDL_RenderFlush(renderer_);
            SDL_SetTextureScaleMode(texture, want);
        }
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    renderGeometry(texture, width, height, vertices, indices);
    if (!texture) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::renderGeometry(SDL_Texture* texture, int width, int height,
                                 const std::vector<SDL_Vertex>& shown, const std::vector<int>& order) {
    const SDL_Vertex* vertices = shown.data();
    const int* indices = order.data();
    int vertexCount = int(shown.size()), indexCount = int(order.size());
    if (software_ && texture && needsSoftwareSplit(vertices, indices, indexCount, width, height)) {
        splitVertices_.clear();
        splitIndices_.clear();
        splitForSoftwareFiller(vertices, indices, indexCount, width, height, splitVertices_, splitIndices_);
        vertices = splitVertices_.data();
        indices = splitIndices_.data();
        vertexCount = int(splitVertices_.size());
        indexCount = int(splitIndices_.size());
    }
    if (SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount) != 0)
        logWarning("SDL_RenderGeometry failed: %s", SDL_GetError());
    ++counts_.drawCalls;
}

// SDL's software renderer blends a turned quad's triangles pixel by pixel through its general blitter;
// unblended, from an image in the target's own layout (the copies on the whole size), it copies each
// texel. So the part of the target that lies inside the image's opaque rectangle is drawn unblended and
// the rest of the quad's box blended, each through a clip rectangle: every pass draws the very triangles
// one draw would, and a fully opaque texel blended is that texel. False when the quad has no such part
// worth it; nothing is drawn then.
bool SdlRenderer::drawAroundOpaqueInside(SDL_Texture* tex, const Texture& texture, const Rect& texels,
                                         const Rect& content, const AffineTransform& transform,
                                         std::span<const Vertex> quad) {
    if (texture.opaqueInside.size == Size{}) return false;
    // In the whole image's texels, a texel in from its edge, so nearest texels near it are opaque too.
    const Rect stored = texture.storedRect();
    const float ox0 = std::max(texels.minX(), stored.minX() + texture.opaqueInside.minX()) + 1;
    const float oy0 = std::max(texels.minY(), stored.minY() + texture.opaqueInside.minY()) + 1;
    const float ox1 = std::min(texels.maxX(), stored.minX() + texture.opaqueInside.maxX()) - 1;
    const float oy1 = std::min(texels.maxY(), stored.minY() + texture.opaqueInside.maxY()) - 1;
    if (ox1 <= ox0 || oy1 <= oy0) return false;
    auto onTarget = [&](float tx, float ty) {
        const Vec2 at{content.minX() + (tx - texels.minX()) / texels.size.width * content.size.width,
                      content.maxY() - (ty - texels.minY()) / texels.size.height * content.size.height};
        return toTarget(Vertex{transform.apply(at), {}, {}}).position;
    };
    const std::array<SDL_FPoint, 4> corners{onTarget(ox0, oy0), onTarget(ox1, oy0), onTarget(ox1, oy1),
                                            onTarget(ox0, oy1)};
    // The upright rectangle between the middle two corners on each axis, where it lies inside the turned
    // one (it does for turns well under 45 degrees), a pixel in from its edge.
    std::array<float, 4> xs{}, ys{};
    for (std::size_t i = 0; i < 4; ++i) {
        xs[i] = corners[i].x;
        ys[i] = corners[i].y;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    auto inside = [&](float x, float y) {
        float sign = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const SDL_FPoint a = corners[i], b = corners[(i + 1) % 4];
            const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            if (sign == 0) sign = cross;
            if (cross * sign < 0) return false;
        }
        return true;
    };
    if (!inside(xs[1], ys[1]) || !inside(xs[2], ys[1]) || !inside(xs[2], ys[2]) || !inside(xs[1], ys[2]))
        return false;
    const int rx0 = int(std::ceil(xs[1])) + 1, rx1 = int(std::floor(xs[2])) - 1;
    const int ry0 = int(std::ceil(ys[1])) + 1, ry1 = int(std::floor(ys[2])) - 1;
    // Below this the passes cost more than the blending they spare.
    constexpr int kWorthIt = 16;
    if (rx1 - rx0 < kWorthIt || ry1 - ry0 < kWorthIt) return false;

    std::vector<SDL_Vertex> shown;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Vertex& v : quad) {
        shown.push_back(toTarget(v));
        const SDL_FPoint p = shown.back().position;
        minX = shown.size() == 1 ? p.x : std::min(minX, p.x);
        minY = shown.size() == 1 ? p.y : std::min(minY, p.y);
        maxX = shown.size() == 1 ? p.x : std::max(maxX, p.x);
        maxY = shown.size() == 1 ? p.y : std::max(maxY, p.y);
    }
    const std::vector<int> order(kQuadIndices.begin(), kQuadIndices.end());
    const int bx0 = int(std::floor(minX)) - 1, by0 = int(std::floor(minY)) - 1;
    const int bx1 = int(std::ceil(maxX)) + 1, by1 = int(std::ceil(maxY)) + 1;
    struct Pass {
        SDL_Rect clip;
        SDL_BlendMode mode;
    };
    const std::array<Pass, 5> passes{{
        {{bx0, by0, bx1 - bx0, ry0 - by0}, SDL_BLENDMODE_BLEND},
        {{bx0, ry1, bx1 - bx0, by1 - ry1}, SDL_BLENDMODE_BLEND},
        {{bx0, ry0, rx0 - bx0, ry1 - ry0}, SDL_BLENDMODE_BLEND},
        {{rx1, ry0, bx1 - rx1, ry1 - ry0}, SDL_BLENDMODE_BLEND},
        {{rx0, ry0, rx1 - rx0, ry1 - ry0}, SDL_BLENDMODE_NONE},
    }};
    flush();
    SDL_Rect current{};
    SDL_RenderGetClipRect(renderer_, &current);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    for (const Pass& pass : passes) {
        SDL_Rect clip = pass.clip;
        if (clipped && !SDL_IntersectRect(&pass.clip, &current, &clip)) continue;
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_SetTextureBlendMode(tex, pass.mode);
        renderGeometry(tex, texture.width, texture.height, shown, order);
    }
    SDL_RenderSetClipRect(renderer_, clipped ? &current : nullptr);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderer::Batch::clear() {
    vertices.clear();
    indices.clear();
    texture = nullptr;
    keepAlive.reset();
    covers = {};
}

// The software renderer samples scaled copies and triangles at the nearest texel, stepping in fixed
// point from the quad's corner: a cropped image drawn anything but 1:1 would sample other texels than
// the image did whole. It draws those from a copy on the whole image's size, made when first needed and
// let go after a frame that did not use it.
// A picture read back once (screenshots) keeps no copy beyond its draw: a screen's copies together
// would weigh more than its images.
void SdlRenderer::dropWholeCopies() {
    if (keepsCopies_ || wholeCopies_.empty()) return;
    SDL_RenderFlush(renderer_);
    wholeCopies_.clear();
}

std::shared_ptr<void> SdlRenderer::wholeImage(const Texture& texture) {
    if (const auto it = wholeCopies_.find(drawnKey(texture));
        it != wholeCopies_.end() && !it->second.of.expired()) {
        it->second.usedIn = frames_;
        return it->second.copy;
    }
    SDL_Texture* whole = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           texture.width, texture.height);
    if (!whole) return nullptr;
    flush();
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_SetRenderTarget(renderer_, whole);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_Texture* tex = sdlTexture(texture);
    const Rect s = texture.stored;
    const SDL_Rect to{int(s.origin.x), int(s.origin.y), int(s.size.width), int(s.size.height)};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, tex, nullptr, &to);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(whole, SDL_ScaleModeLinear);
    // Taken after the flush above, which may have let the other copies go.
    WholeCopy& kept = wholeCopies_[drawnKey(texture)];
    kept.copy =
        std::shared_ptr<void>(whole, [](void* p) { SDL_DestroyTexture(static_cast<SDL_Texture*>(p)); });
    kept.of = texture.handle;
    kept.usedIn = frames_;
    return kept.copy;
}

// SDL's software renderer copies and fills an upright rectangle on whole pixels: its corner and size
// cut to whole pixels (towards zero, as SDL casts them). OpenGL draws upright quads on the same pixels,
// so that both renderers show the same picture: an image drawn 1:1 at half a pixel is as sharp there
// as on the software renderer, not spread over two pixels, and a scaled one is filtered over the same
// rectangle.
SDL_FRect SdlRenderer::onWholePixels(float x, float y, float w, float h) const {
    const SDL_FRect to = toTarget(x, y, w, h);
    return SDL_FRect{SDL_truncf(to.x), SDL_truncf(to.y), SDL_truncf(to.w), SDL_truncf(to.h)};
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& src, Size contentSize,
                              const AffineTransform& transform, Color4B tint, BlendMode blend) {
    SDL_Texture* tex = sdlTexture(texture);
    if (!tex || texture.width <= 0 || texture.height <= 0) return;
    // Under a wholly transparent tint every pixel stays as it was (blended or added, on every renderer),
    // after a pass over all of them (a face mask waiting to fade in covers half the spa's face so).
    if (tint.a == 0) return;
    // Only the part with stored pixels is drawn: the cropped margins were transparent.
    StoredPart part;
    if (!storedPart(texture, src, contentSize, part)) return;
    const bool upright = isUpright(transform);
    SDL_FRect whole{};
    if (software_ && upright)
        whole = toTarget(transform.tx, transform.ty, contentSize.width * transform.a,
                         contentSize.height * transform.d);
    const bool oneToOne = software_ && upright && whole.w == src.size.width && whole.h == src.size.height;
    // Held here: drawing what waits may let the copies go.
    std::shared_ptr<void> copy;
    if (software_ && texture.cropped() && !oneToOne) {
        // Drawn as the whole image was, from its copy on the whole size.
        copy = wholeImage(texture);
        if (!copy) return;
        tex = static_cast<SDL_Texture*>(copy.get());
        part.texels = src;
        part.content = Rect(0, 0, contentSize.width, contentSize.height);
    }
    // The software renderer blits a plain copy far faster than it fills two textured triangles.
    if (software_ && upright) {
        flush();
        const SDL_Rect from{int(part.texels.origin.x), int(part.texels.origin.y), int(part.texels.size.width),
                            int(part.texels.size.height)};
        SDL_FRect to = whole;
        if (tex == sdlTexture(texture) && texture.cropped()) {
            // SDL places a copy at its corner cut to whole pixels: the stored part lands where its
            // pixels landed in the whole image's copy.
            const Rect stored = texture.storedRect();
            to = SDL_FRect{SDL_truncf(whole.x) + stored.minX() + part.texels.minX() - src.minX(),
                           SDL_truncf(whole.y) + stored.minY() + part.texels.minY() - src.minY(),
                           part.texels.size.width, part.texels.size.height};
        }
        // A plain 1:1 copy of an opaque image under an opaque tint needs no blending (scaled, SDL would
        // then pick another way of scaling).
        const bool opaque = oneToOne && texture.opaque && tint.a == 255 && blend == BlendMode::Normal;
        SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : sdlBlend(blend));
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, tint.a);
        if (SDL_RenderCopyF(renderer_, tex, &from, &to) != 0)
            logWarning("SDL_RenderCopyF failed: %s", SDL_GetError());
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        ++counts_.drawCalls;
        dropWholeCopies();
        return;
    }
    const Rect stored = tex == sdlTexture(texture) ? texture.storedRect()
                                                   : Rect(0, 0, float(texture.width), float(texture.height));
    const float u0 = part.texels.minX() / stored.size.width, u1 = part.texels.maxX() / stored.size.width;
    const float v0 = part.texels.minY() / stored.size.height, v1 = part.texels.maxY() / stored.size.height;
    Look look;
    look.drawn = tex;
    look.keep = copy;
    look.opaque = tex == sdlTexture(texture) && texture.opaque && tint.a == 255 && blend == BlendMode::Normal;
    if (upright) {
        const SDL_FRect to = onWholePixels(transform.tx, transform.ty, contentSize.width * transform.a,
                                           contentSize.height * transform.d);
        // Narrower than a pixel: the software renderer draws nothing either.
        if (to.w < 1 || to.h < 1) return;
        // The stored part's texels placed where they lie in the source rectangle; both go down.
        const float kx = to.w / src.size.width, ky = to.h / src.size.height;
        const float x0 = to.x + (stored.minX() + part.texels.minX() - src.minX()) * kx;
        const float y0 = to.y + (stored.minY() + part.texels.minY() - src.minY()) * ky;
        const float x1 = x0 + part.texels.size.width * kx, y1 = y0 + part.texels.size.height * ky;
        const SDL_Color c = sdlColor(tint);
        const std::array<SDL_Vertex, 4> quad{{
            {{x0, y1}, c, {u0, v1}},
            {{x1, y1}, c, {u1, v1}},
            {{x1, y0}, c, {u1, v0}},
            {{x0, y0}, c, {u0, v0}},
        }};
        // Each texel on one whole pixel: the nearest texel is what filtering gives, for less work.
        look.nearest = kx == 1 && ky == 1 && x0 == std::round(x0) && y0 == std::round(y0);
        addPlaced(&texture, blend, quad, look);
        if (batch_.vertices.size() == quad.size() && tex == sdlTexture(texture) && tint.a == 255 &&
            blend == BlendMode::Normal)
            batch_.covers = opaquePixels(texture, part.texels, x0, y0, kx, ky, look.nearest);
        return;
    }
    const Rect& c = part.content;
    // Content space has y up, so its bottom edge takes the image's bottom row (v1).
    const std::array<Vertex, 4> quad{{
        {transform.apply(Vec2{c.minX(), c.minY()}), tint, {u0, v1}},
        {transform.apply(Vec2{c.maxX(), c.minY()}), tint, {u1, v1}},
        {transform.apply(Vec2{c.maxX(), c.maxY()}), tint, {u1, v0}},
        {transform.apply(Vec2{c.minX(), c.maxY()}), tint, {u0, v0}},
    }};
    if (software_ && blend == BlendMode::Normal && tint == Color4B{255, 255, 255, 255} &&
        drawAroundOpaqueInside(tex, texture, part.texels, c, transform, quad)) {
        dropWholeCopies();
        return;
    }
    add(&texture, blend, quad, kQuadIndices, look);
}

void SdlRenderer::fillRect(Size size, const AffineTransform& transform, Color4B color) {
    if (color.a == 0) return;
    if (software_ && isUpright(transform)) {
        flush();
        const SDL_FRect to =
            toTarget(transform.tx, transform.ty, size.width * transform.a, size.height * transform.d);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &to);
        ++counts_.drawCalls;
        return;
    }
    if (isUpright(transform)) {
        // The software renderer fills at least one pixel each way.
        SDL_FRect to =
            onWholePixels(transform.tx, transform.ty, size.width * transform.a, size.height * transform.d);
        to.w = std::max(to.w, 1.0f);
        to.h = std::max(to.h, 1.0f);
        const SDL_Color c = sdlColor(color);
        const std::array<SDL_Vertex, 4> quad{{
            {{to.x, to.y + to.h}, c, {}},
            {{to.x + to.w, to.y + to.h}, c, {}},
            {{to.x + to.w, to.y}, c, {}},
            {{to.x, to.y}, c, {}},
        }};
        addPlaced(nullptr, BlendMode::Normal, quad, Look{});
        return;
    }
    const std::array<Vertex, 4> quad{{
        {transform.apply(Vec2{0, 0}), color, {}},
        {transform.apply(Vec2{size.width, 0}), color, {}},
        {transform.apply(Vec2{size.width, size.height}), color, {}},
        {transform.apply(Vec2{0, size.height}), color, {}},
    }};
    add(nullptr, BlendMode::Normal, quad, kQuadIndices, Look{});
}

void SdlRenderer::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    for (int i : indices)
        if (i < 0 || std::size_t(i) >= vertices.size()) return;
    if (!texture || !sdlTexture(*texture)) return add(nullptr, blend, vertices, indices, Look{});
    // Triangles name texture coordinates of the whole image, which may lie in a cropped margin (SDL
    // refuses coordinates outside the stored pixels): a cropped image is drawn from its copy on the
    // whole size, which on the software renderer also keeps the nearest texels the whole image gave.
    if (texture->cropped()) {
        if (std::shared_ptr<void> whole = wholeImage(*texture))
            add(texture, blend, vertices, indices, Look{static_cast<SDL_Texture*>(whole.get()), whole});
        return;
    }
    add(texture, blend, vertices, indices, Look{});
}

// A transition asks for canvas-sized targets; a target that nobody holds any more is handed out again
// instead of making a new texture each time.
std::shared_ptr<Texture> SdlRenderer::createTarget(int width, int height) {
    for (const auto& spare : ownTargets_)
        if (spare.use_count() == 1 && spare->width == width && spare->height == height) return spare;
    // Whatever is left unheld has another size: no one will ask for it again soon.
    std::erase_if(ownTargets_, [](const auto& t) { return t.use_count() == 1; });
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!tex) {
        logWarning("cannot create a %dx%d render target: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    ownTargets_.push_back(wrap(tex, "render target", width, height));
    return ownTargets_.back();
}

void SdlRenderer::trimSpareTargets(std::size_t keepBytes) {
    std::size_t kept = 0;
    std::erase_if(ownTargets_, [&](const auto& t) {
        if (t.use_count() != 1) return false;
        kept += std::size_t(t->width) * std::size_t(t->height) * 4;
        return kept > keepBytes;
    });
}

std::size_t SdlRenderer::keptPictureBytes() const {
    return picture_ ? picture_->textureBytes() : 0;
}

std::size_t SdlRenderer::targetBytes() const {
    std::size_t total = 0;
    for (const auto& t : ownTargets_) total += std::size_t(t->width) * std::size_t(t->height) * 4;
    return total;
}

void SdlRenderer::pushTarget(const std::shared_ptr<Texture>& target) {
    if (!target || !sdlTexture(*target)) return;
    flush();
    // The target's pixels change: a kept picture that shows it (a capture drawn ahead, between frames,
    // into a target handed out again) is out of date.
    if (picture_) picture_->forget();
    // What a target holds is drawn now: the frame so far goes on the window before it.
    if (listing_) {
        listing_ = false;
        picture_->drawOnWindow([this](const DrawItem& item, SDL_BlendMode blend) { drawItem(item, blend); });
        applyClip();
    }
    targets_.push_back(target);
    SDL_SetRenderTarget(renderer_, sdlTexture(*target));
    readTargetSize();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::popTarget() {
    if (targets_.empty()) return;
    flush();
    targets_.pop_back();
    SDL_SetRenderTarget(renderer_, targets_.empty() ? nullptr : sdlTexture(*targets_.back()));
    readTargetSize();
}

void SdlRenderer::setClip(const Rect* canvasRect) {
    flush();
    SDL_Rect clip{};
    if (canvasRect) {
        const SDL_FRect f = toTarget(canvasRect->origin.x, canvasRect->origin.y, canvasRect->size.width,
                                     canvasRect->size.height);
        clip = SDL_Rect{int(SDL_floorf(f.x + 0.5f)), int(SDL_floorf(f.y + 0.5f)), int(SDL_floorf(f.w + 0.5f)),
                        int(SDL_floorf(f.h + 0.5f))};
    }
    // A clip inside a target ends with it (SDL keeps the window's apart).
    if (targets_.empty()) {
        clipped_ = canvasRect != nullptr;
        clip_ = {clip.x, clip.y, clip.w, clip.h};
        if (listing_) return;
    }
    SDL_RenderSetClipRect(renderer_, canvasRect ? &clip : nullptr);
}

}  // namespace eng
