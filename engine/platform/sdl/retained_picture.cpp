#include "engine/platform/sdl/retained_picture.h"

#include <utility>

#include "engine/core/log.h"

namespace eng {

namespace {

double area(const SDL_Rect& r) {
    return double(r.w) * double(r.h);
}

double areaWithin(const SDL_Rect& r, const SDL_Rect& within) {
    SDL_Rect both{};
    return SDL_IntersectRect(&r, &within, &both) ? area(both) : 0;
}

double shareOf(const SDL_Rect& part, const SDL_Rect& whole) {
    return area(whole) > 0 ? area(part) / area(whole) : 1;
}

}  // namespace

RetainedPicture::RetainedPicture(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_AddEventWatch(&RetainedPicture::onEvent, this);
}

RetainedPicture::~RetainedPicture() {
    SDL_DelEventWatch(&RetainedPicture::onEvent, this);
    if (texture_) SDL_DestroyTexture(texture_);
}

// Targets lost with the device (or reset by the driver) lose the kept picture with them.
int RetainedPicture::onEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
        static_cast<RetainedPicture*>(self)->lost_ = true;
    return 0;
}

void RetainedPicture::forget() {
    fresh_ = false;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureW_ = textureH_ = 0;
}

std::size_t RetainedPicture::textureBytes() const {
    return texture_ ? std::size_t(textureW_) * std::size_t(textureH_) * 4 : 0;
}

void RetainedPicture::begin(Color4B clear) {
    clear_ = clear;
    now_.clear();
}

bool RetainedPicture::ensureTexture(int w, int h) {
    if (texture_ && textureW_ == w && textureH_ == h) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    fresh_ = false;
    textureW_ = w;
    textureH_ = h;
    texture_ = w > 0 && h > 0 && SDL_RenderTargetSupported(renderer_)
                   ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                   : nullptr;
    if (!texture_) {
        logWarning("the window's picture is drawn whole each frame: no %dx%d target (%s)", w, h,
                   SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
}

void RetainedPicture::clearWith(Color4B c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// A clear reaches the bars beside the viewport too: it is spared only where there are none.
void RetainedPicture::clearUnlessCovered(const SDL_Rect& viewport) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (shown_.coversAll() && viewport.x == 0 && viewport.y == 0 && viewport.w == w && viewport.h == h)
        return;
    clearWith(clear_);
}

// within: only the parts that meet it, clipped to it; null: every part under its own clip. Parts are
// those of the listed frame found last (shown_).
void RetainedPicture::replay(const Draw& draw, const SDL_Rect* within) {
    for (const DrawPart& part : shown_.parts()) {
        SDL_Rect clip{};
        if (within) {
            SDL_Rect meets{};
            if (!SDL_IntersectRect(&part.bounds, within, &meets)) continue;
            clip = *within;
            if (part.clipped && !SDL_IntersectRect(&part.clip, within, &clip)) continue;
        } else {
            clip = part.clip;
        }
        SDL_RenderSetClipRect(renderer_, within || part.clipped ? &clip : nullptr);
        draw(now_[part.item], part.blend);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void RetainedPicture::drawOnWindow(const Draw& draw) {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    shown_.find(now_, viewport.w, viewport.h);
    clearUnlessCovered(viewport);
    replay(draw, nullptr);
    now_.clear();
    fresh_ = false;
    // The rest of the frame is not listed: the next one is not compared with it.
    keyBefore_ = {};
}

void RetainedPicture::finish(const SDL_Rect& viewport, const Draw& draw) {
    Key key;
    SDL_GetRendererOutputSize(renderer_, &key.outputW, &key.outputH);
    key.viewport = viewport;
    key.clear = clear_;
    if (lost_.exchange(false)) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        fresh_ = false;
    }
    const SDL_Rect whole{0, 0, viewport.w, viewport.h};
    shown_.find(now_, viewport.w, viewport.h);
    const bool comparable = key == keyBefore_;
    if (comparable)
        damageBetween(before_, now_, viewport.w, viewport.h, damage_);
    else
        damage_.assign(1, whole);
    if (!comparable || !worthKeeping(whole) || !ensureTexture(key.outputW, key.outputH)) {
        clearUnlessCovered(viewport);
        replay(draw, nullptr);
        fresh_ = false;
        drawnShare_ = 1;
    } else {
        SDL_SetRenderTarget(renderer_, texture_);
        SDL_RenderSetViewport(renderer_, &viewport);
        if (!fresh_) {
            clearUnlessCovered(viewport);
            replay(draw, nullptr);
            drawnShare_ = 1;
        } else {
            drawnShare_ = 0;
            SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
            for (const SDL_Rect& part : damage_) {
                SDL_RenderSetClipRect(renderer_, &part);
                if (!shown_.coversAll()) {
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_RenderFillRect(renderer_, &part);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                }
                replay(draw, &part);
                drawnShare_ += shareOf(part, whole);
            }
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderSetViewport(renderer_, &viewport);
        fresh_ = true;
    }
    std::swap(before_, now_);
    before_.letGo();
    now_.clear();
    keyBefore_ = key;
}

// Whether drawing the damage again and copying the picture costs less than drawing the frame whole,
// counted in pixels drawn: each item's on the canvas, or where it meets the damage, which is filled
// first. A pixel costs differently each way: images drawn straight onto the window take llvmpipe's
// fast paths, draws into the picture (a red-first target) its general one, which one full-screen draw
// on one core measures 1.35-1.5 times as dear. The weights, against a blended image drawn straight,
// are fitted to the visit's screens drawn both ways side by side (release, one core): straight
// unblended 0.4; the copy with the change of target 0.6 of the canvas; into the picture blended 1.0,
// unblended 2.0 (the screens' scaled, filtered backgrounds, redrawn under every damage rectangle), the
// fills 0.17. A picture that is not kept yet must first be drawn whole besides: it is started only when
// it saves clearly, so that a screen near the balance does not pay for that every other frame.
bool RetainedPicture::worthKeeping(const SDL_Rect& whole) const {
    constexpr double kStraightUnblended = 0.4, kCopy = 0.6, kKeptBlended = 1.0, kKeptUnblended = 2.0,
                     kFill = 0.17, kStartBelow = 0.85;
    double straight = 0, kept = kCopy * area(whole);
    for (const DrawPart& part : shown_.parts()) {
        const bool unblended = part.blend == SDL_BLENDMODE_NONE;
        straight += (unblended ? kStraightUnblended : 1.0) * areaWithin(part.bounds, whole);
        const double keptWeight = unblended ? kKeptUnblended : kKeptBlended;
        for (const SDL_Rect& damaged : damage_) kept += keptWeight * areaWithin(part.bounds, damaged);
    }
    if (!shown_.coversAll())
        for (const SDL_Rect& part : damage_) kept += kFill * area(part);
    return kept < (fresh_ ? 1.0 : kStartBelow) * straight;
}

}  // namespace eng
