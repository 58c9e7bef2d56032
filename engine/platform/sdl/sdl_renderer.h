#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/gfx/renderer.h"
#include "engine/stage/view.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class RetainedPicture;
struct DrawItem;

// The engine's renderer over an SDL_Renderer (window or software surface). The design canvas
// (y up) is mapped onto the current target (y down): a texture target whole, the window or surface as
// its fit says (stretched, or letterboxed in the viewport, with bars of the frame's clear colour); quads go
// through SDL_RenderGeometry so rotation, scale and parent transforms are drawn as they are, not
// approximated, and consecutive quads and triangles of one texture and blend mode go in one call. On the
// software renderer upright quads are copied or filled instead (the same pixels, far quicker), and large
// textured triangles are split so SDL's filler draws them right (software_triangles.h); on OpenGL upright
// quads are drawn on the whole pixels those copies and fills cover, so both show the same picture.
// On OpenGL the window's picture is kept between frames and only what changed is drawn again
// (retained_picture.h).
class SdlRenderer : public Renderer {
  public:
    // Does not own the SDL renderer.
    explicit SdlRenderer(SDL_Renderer* renderer, Size canvas = kDesignSize);
    ~SdlRenderer() override;

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    // Saves what has been drawn on the canvas since beginFrame as a PNG of its size on the output; false
    // (after an error log line) when it cannot be read back or written.
    bool savePng(const std::string& path);
    void drawTexture(const Texture& texture, const Rect& src, Size contentSize,
                     const AffineTransform& transform, Color4B tint, BlendMode blend) override;
    void fillRect(Size size, const AffineTransform& transform, Color4B color) override;
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    // Runs SDL's queue and flushes the GL context (sdl_renderer_finish.cpp).
    void finishDrawing() override;
    // A target of the same size that nobody holds any more is handed out again.
    std::shared_ptr<Texture> createTarget(int width, int height) override;
    void trimSpareTargets(std::size_t keepBytes) override;
    // What the targets made by createTarget take, held or spare (4 bytes a pixel).
    std::size_t targetBytes() const;
    // The target starts cleared to transparent on each push.
    void pushTarget(const std::shared_ptr<Texture>& target) override;
    void popTarget() override;
    void setClip(const Rect* canvasRect) override;

    // Draws once, unseen, each kind of thing the game draws (a texture blended and added, a colour, a
    // canvas-sized target, which is kept for the first transition): drivers that build their shaders
    // on first use, as Mesa's llvmpipe does, build them now instead of in the first frames. Nothing is
    // presented; the next frame clears it all.
    void warmUp();

    // Calls into SDL that drew something since the frame began.
    int drawCalls() const { return counts_.drawCalls; }
    // Whether the picture is kept between frames (retained_picture.h): on by default where it gives
    // exactly a full redraw's pixels (not the software renderer, not fewer than 8 bits a channel).
    void setKeepsPicture(bool on);
    bool keepsPicture() const { return picture_ != nullptr; }
    // What the kept picture's texture takes (0 while none is kept).
    std::size_t keptPictureBytes() const;
    // Share of the canvas the last frame drew again (1 when drawn whole).
    double drawnShare() const;

    SDL_Renderer* sdl() const { return renderer_; }
    // How the window or surface shows the canvas (stretched unless told); the stage's view must say the
    // same so that touches land where things are drawn.
    void setFit(FrameFit fit) { fit_ = fit; }
    FrameFit fit() const { return fit_; }
    // Present after each frame (windows); a software surface is read instead.
    void setPresents(bool on) { presents_ = on; }
    // Copies of cropped images on their whole size are kept from one frame to the next while drawn, as
    // a window drawing frame after frame wants (the default); a surface drawn only for a picture read
    // back lets them go after each draw.
    void setKeepsWholeCopies(bool on) { keepsCopies_ = on; }

    // The SDL texture behind an engine texture (null for a texture without pixels).
    static SDL_Texture* sdlTexture(const Texture& texture);
    // Wraps an SDL texture, taking ownership.
    static std::shared_ptr<Texture> wrap(SDL_Texture* texture, std::string name, int width, int height);

  private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::shared_ptr<void> keepAlive;
        int width = 0, height = 0;
        BlendMode blend = BlendMode::Normal;
        bool opaque = false, nearest = false;
        std::array<int, 4> covers{};  // as DrawItem::covers (x, y, w, h), of the batch's first quad
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void clear();
    };
    struct Counts {
        int drawCalls = 0;
    };

    void readTargetSize();
    SDL_Vertex toTarget(const Vertex& v) const;
    SDL_FRect toTarget(float x, float y, float w, float h) const;
    // How a batch is drawn besides its blend mode: the SDL texture drawn when not the texture's own (a
    // cropped image's copy on its whole size), no blending (an opaque image under an opaque tint),
    // nearest sampling (texels mapped 1:1 onto whole pixels, where it gives what filtering gives).
    struct Look {
        SDL_Texture* drawn = nullptr;
        std::shared_ptr<void> keep;  // holds drawn while the batch waits, when it is not the texture's own
        bool opaque = false;
        bool nearest = false;
        bool operator==(const Look&) const = default;
    };
    void add(const Texture* texture, BlendMode blend, std::span<const Vertex> vertices,
             std::span<const int> indices, Look look);
    // A quad already placed on the target (corners in the order of kQuadIndices).
    void addPlaced(const Texture* texture, BlendMode blend, const std::array<SDL_Vertex, 4>& quad, Look look);
    void startBatch(const Texture* texture, BlendMode blend, const Look& look);
    std::shared_ptr<void> wholeImage(const Texture& texture);
    void dropWholeCopies();
    static const void* drawnKey(const Texture& texture) { return texture.handle.get(); }
    SDL_FRect onWholePixels(float x, float y, float w, float h) const;
    void flush();
    void drawBatch(SDL_Texture* texture, int width, int height, int sdlBlendMode, bool nearest,
                   const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    void listBatch();
    void drawItem(const DrawItem& item, int sdlBlendMode);
    // Puts the listed frame on the window; what follows in the frame is drawn at once.
    void finishPicture();
    void applyClip();
    void renderGeometry(SDL_Texture* texture, int width, int height, const std::vector<SDL_Vertex>& shown,
                        const std::vector<int>& order);
    bool drawAroundOpaqueInside(SDL_Texture* tex, const Texture& texture, const Rect& texels,
                                const Rect& content, const AffineTransform& transform,
                                std::span<const Vertex> quad);

    SDL_Renderer* renderer_;
    Size canvas_;
    bool presents_ = true;
    bool keepsCopies_ = true;
    FrameFit fit_ = FrameFit::Stretch;
    std::vector<std::shared_ptr<Texture>> targets_;     // pushed, innermost last
    std::vector<std::shared_ptr<Texture>> ownTargets_;  // made by createTarget, in use or spare
    bool software_ = false;
    float kx_ = 1, ky_ = 1;  // canvas units to pixels of the current target
    Batch batch_;
    Counts counts_;
    struct WholeCopy {
        std::shared_ptr<void> copy;
        std::weak_ptr<void> of;  // the stored pixels' texture it copies
        std::uint64_t usedIn = 0;
    };
    std::map<const void*, WholeCopy> wholeCopies_;  // cropped images drawn scaled or turned (software)
    std::uint64_t frames_ = 0;
    std::vector<SDL_Vertex> splitVertices_;
    std::vector<int> splitIndices_;
    std::unique_ptr<RetainedPicture> picture_;
    bool listing_ = false;  // this frame's draws on the window are listed in picture_
    // The window's clip (pixels of the viewport), applied to SDL at once unless listing.
    bool clipped_ = false;
    std::array<int, 4> clip_{};
};

}  // namespace eng
