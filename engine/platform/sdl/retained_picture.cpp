#include "engine/platform/sdl/retained_picture.h"

#include <utility>

#include "engine/core/log.h"

namespace eng {

namespace {

// Above this share of the canvas drawn again, the frame goes straight onto the window: redrawing that
// much into the kept picture and copying the whole picture costs more than drawing the frame whole.
constexpr double kStraightShare = 0.5;

double shareOf(const SDL_Rect& part, const SDL_Rect& whole) {
    if (whole.w <= 0 || whole.h <= 0) return 1;
    return double(part.w) * part.h / (double(whole.w) * whole.h);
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

// within: only the items that meet it, clipped to it; null: every item under its own clip.
void RetainedPicture::replay(const Draw& draw, const SDL_Rect* within) {
    for (std::size_t i = 0; i < now_.size(); ++i) {
        const DrawItem& item = now_[i];
        SDL_Rect clip{};
        if (within) {
            SDL_Rect meets{};
            if (!SDL_IntersectRect(&item.bounds, within, &meets)) continue;
            clip = *within;
            if (item.clipped && !SDL_IntersectRect(&item.clip, within, &clip)) continue;
        } else {
            clip = item.clip;
        }
        SDL_RenderSetClipRect(renderer_, within || item.clipped ? &clip : nullptr);
        draw(item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void RetainedPicture::drawOnWindow(const Draw& draw) {
    clearWith(clear_);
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
    const bool comparable = key == keyBefore_;
    const SDL_Rect damage = comparable ? damageBetween(before_, now_, viewport.w, viewport.h) : whole;
    const double share = shareOf(damage, whole);
    if (share > kStraightShare || !ensureTexture(key.outputW, key.outputH)) {
        clearWith(clear_);
        replay(draw, nullptr);
        fresh_ = false;
        drawnShare_ = 1;
    } else {
        SDL_SetRenderTarget(renderer_, texture_);
        SDL_RenderSetViewport(renderer_, &viewport);
        if (!fresh_) {
            clearWith(clear_);
            replay(draw, nullptr);
            drawnShare_ = 1;
        } else if (damage.w > 0 && damage.h > 0) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
            SDL_RenderFillRect(renderer_, &damage);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            replay(draw, &damage);
            drawnShare_ = share;
        } else {
            drawnShare_ = 0;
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

}  // namespace eng
