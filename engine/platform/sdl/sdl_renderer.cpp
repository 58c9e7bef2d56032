#include "engine/platform/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>

#include <array>

#include "engine/core/log.h"
#include "engine/platform/sdl/software_triangles.h"

namespace eng {

namespace {

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color sdlColor(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

}  // namespace

// Quads are split along the diagonal from their second to their fourth corner: that is the pair of
// triangles SDL's software renderer recognises as a rectangle.
constexpr std::array<int, 6> kQuadIndices{0, 1, 3, 1, 2, 3};

// An unturned, unmirrored transform: the quad is a rectangle that a plain copy or fill draws the same.
bool upright(const AffineTransform& t) {
    return t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size canvas) : renderer_(renderer), canvas_(canvas) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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

void SdlRenderer::targetSize(float& width, float& height) const {
    if (!targets_.empty()) {
        width = float(targets_.back()->width);
        height = float(targets_.back()->height);
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    width = float(w);
    height = float(h);
}

void SdlRenderer::beginFrame(Color4B clear) {
    targets_.clear();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    if (presents_) SDL_RenderPresent(renderer_);
}

// The canvas rectangle (x, y up, w, h) in target pixels (y down).
SDL_FRect SdlRenderer::toTarget(float x, float y, float w, float h) const {
    float tw = 0, th = 0;
    targetSize(tw, th);
    const float kx = tw / canvas_.width, ky = th / canvas_.height;
    return SDL_FRect{x * kx, (canvas_.height - y - h) * ky, w * kx, h * ky};
}

// Converts canvas vertices to target pixels and hands them to SDL in one call.
void SdlRenderer::geometry(const Texture* texture, std::span<const Vertex> vertices,
                           std::span<const int> indices) {
    float w = 0, h = 0;
    targetSize(w, h);
    const float kx = w / canvas_.width, ky = h / canvas_.height;
    scratch_.resize(vertices.size());
    SDL_Vertex* out = scratch_.data();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        out[i].position = SDL_FPoint{v.position.x * kx, (canvas_.height - v.position.y) * ky};
        out[i].color = sdlColor(v.color);
        out[i].tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
    }
    SDL_Texture* tex = texture ? sdlTexture(*texture) : nullptr;
    const SDL_Vertex* drawn = out;
    const int* drawnIndices = indices.data();
    int vertexCount = int(vertices.size()), indexCount = int(indices.size());
    if (software_ && tex &&
        needsSoftwareSplit(out, indices.data(), indexCount, texture->width, texture->height)) {
        splitVertices_.clear();
        splitIndices_.clear();
        splitForSoftwareFiller(out, indices.data(), indexCount, texture->width, texture->height,
                               splitVertices_, splitIndices_);
        drawn = splitVertices_.data();
        drawnIndices = splitIndices_.data();
        vertexCount = int(splitVertices_.size());
        indexCount = int(splitIndices_.size());
    }
    if (SDL_RenderGeometry(renderer_, tex, drawn, vertexCount, drawnIndices, indexCount) != 0)
        logWarning("SDL_RenderGeometry failed: %s", SDL_GetError());
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& src, Size contentSize,
                              const AffineTransform& transform, Color4B tint, BlendMode blend) {
    SDL_Texture* tex = sdlTexture(texture);
    if (!tex || texture.width <= 0 || texture.height <= 0) return;
    SDL_SetTextureBlendMode(tex, sdlBlend(blend));
    const float u0 = src.origin.x / float(texture.width),
                u1 = (src.origin.x + src.size.width) / float(texture.width);
    const float v0 = src.origin.y / float(texture.height),
                v1 = (src.origin.y + src.size.height) / float(texture.height);
    const float cw = contentSize.width, ch = contentSize.height;
    // The software renderer blits a plain copy far faster than it fills two textured triangles.
    if (software_ && upright(transform)) {
        const SDL_Rect from{int(src.origin.x), int(src.origin.y), int(src.size.width), int(src.size.height)};
        const SDL_FRect to = toTarget(transform.tx, transform.ty, cw * transform.a, ch * transform.d);
        SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tex, tint.a);
        if (SDL_RenderCopyF(renderer_, tex, &from, &to) != 0)
            logWarning("SDL_RenderCopyF failed: %s", SDL_GetError());
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        return;
    }
    // Content space has y up, so its bottom edge takes the image's bottom row (v1).
    const std::array<Vertex, 4> quad{{
        {transform.apply(Vec2{0, 0}), tint, {u0, v1}},
        {transform.apply(Vec2{cw, 0}), tint, {u1, v1}},
        {transform.apply(Vec2{cw, ch}), tint, {u1, v0}},
        {transform.apply(Vec2{0, ch}), tint, {u0, v0}},
    }};
    geometry(&texture, quad, kQuadIndices);
}

void SdlRenderer::fillRect(Size size, const AffineTransform& transform, Color4B color) {
    if (color.a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (software_ && upright(transform)) {
        const SDL_FRect to =
            toTarget(transform.tx, transform.ty, size.width * transform.a, size.height * transform.d);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &to);
        return;
    }
    const std::array<Vertex, 4> quad{{
        {transform.apply(Vec2{0, 0}), color, {}},
        {transform.apply(Vec2{size.width, 0}), color, {}},
        {transform.apply(Vec2{size.width, size.height}), color, {}},
        {transform.apply(Vec2{0, size.height}), color, {}},
    }};
    geometry(nullptr, quad, kQuadIndices);
}

void SdlRenderer::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices, BlendMode blend) {
    if (vertices.empty() || indices.empty()) return;
    for (int i : indices)
        if (i < 0 || std::size_t(i) >= vertices.size()) return;
    SDL_Texture* tex = texture ? sdlTexture(*texture) : nullptr;
    if (tex)
        SDL_SetTextureBlendMode(tex, sdlBlend(blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    geometry(tex ? texture : nullptr, vertices, indices);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// A transition asks for two canvas-sized targets every frame; a target that nobody holds any more is
// handed out again instead of making a new texture each time.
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

void SdlRenderer::pushTarget(const std::shared_ptr<Texture>& target) {
    if (!target || !sdlTexture(*target)) return;
    targets_.push_back(target);
    SDL_SetRenderTarget(renderer_, sdlTexture(*target));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::popTarget() {
    if (targets_.empty()) return;
    targets_.pop_back();
    SDL_SetRenderTarget(renderer_, targets_.empty() ? nullptr : sdlTexture(*targets_.back()));
}

}  // namespace eng
