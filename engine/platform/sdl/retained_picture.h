#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <functional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/platform/sdl/draw_list.h"

namespace eng {

// The window's picture kept between frames in a texture of the window's size. A frame's draws are
// listed instead of drawn; at its end only the pixels where the list differs from the last frame's
// (damageBetween) are drawn again into the kept picture, which is then copied onto the window as it is
// (unblended, texel for pixel). The pixels are those a full redraw gives: each pixel outside the
// damage is covered by the same draws in the same order as before.
// Everything is drawn again when the kept picture cannot be trusted: the first frame, another window
// size, viewport or clear colour, the picture's texture lost (SDL_RENDER_TARGETS_RESET or
// SDL_RENDER_DEVICE_RESET), or something drawn on the window outside the list. A frame whose damage
// would cost more to draw again and copy than the frame drawn whole (a transition, a screen whose
// animations cover most of it, a frame of a few small things) is drawn straight onto the window.
class RetainedPicture {
  public:
    explicit RetainedPicture(SDL_Renderer* renderer);
    ~RetainedPicture();
    RetainedPicture(const RetainedPicture&) = delete;
    RetainedPicture& operator=(const RetainedPicture&) = delete;

    // Starts listing a frame over the clear colour.
    void begin(Color4B clear);
    DrawList& list() { return now_; }

    using Draw = std::function<void(const DrawItem&, SDL_BlendMode)>;
    // Puts the listed frame on the window, whose viewport shows the canvas: draw issues one item with
    // the clip already set, blended as told. The window keeps its viewport and has no clip afterwards.
    void finish(const SDL_Rect& viewport, const Draw& draw);
    // Draws the listed frame straight onto the window (something not listed follows, such as drawing
    // into a target), leaving the kept picture behind.
    void drawOnWindow(const Draw& draw);
    // Something was drawn on the window that the kept picture does not hold (a frame drawing into a
    // target, as a transition picturing the screen it leaves does). The picture is drawn whole when next
    // kept, so its texture goes until then: a transition's frames are drawn straight onto the window.
    void forget();
    // What the kept picture's texture takes (4 bytes a pixel; 0 while there is none).
    std::size_t textureBytes() const;

    // Share of the canvas's pixels the last frame drew (1 when drawn whole).
    double drawnShare() const { return drawnShare_; }

  private:
    struct Key {
        int outputW = 0, outputH = 0;
        SDL_Rect viewport{};
        Color4B clear{};
        bool operator==(const Key& o) const {
            return outputW == o.outputW && outputH == o.outputH && viewport.x == o.viewport.x &&
                   viewport.y == o.viewport.y && viewport.w == o.viewport.w && viewport.h == o.viewport.h &&
                   clear == o.clear;
        }
    };
    static int onEvent(void* self, SDL_Event* event);
    void replay(const Draw& draw, const SDL_Rect* within);
    bool ensureTexture(int w, int h);
    void clearWith(Color4B c);
    void clearUnlessCovered(const SDL_Rect& viewport);
    bool worthKeeping(const SDL_Rect& whole) const;

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    bool fresh_ = false;  // texture_ holds the picture of before_
    std::atomic<bool> lost_{false};
    Key key_, keyBefore_;
    Color4B clear_{};
    DrawList before_, now_;
    VisibleParts shown_;
    std::vector<SDL_Rect> damage_;
    double drawnShare_ = 1;
};

}  // namespace eng
