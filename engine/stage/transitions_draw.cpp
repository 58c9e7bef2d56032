#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/gfx/renderer.h"
#include "engine/stage/transitions.h"

namespace eng {

namespace {

constexpr float kW = kDesignSize.width, kH = kDesignSize.height;
// Width of the shadow along the fold of a turning page, canvas units, and its darkness at the start.
constexpr float kFoldShade = 40;
constexpr float kFoldShadeAlpha = 0.45f;
// How much darker (of 255) the turning page is when it has folded away completely.
constexpr float kTurnedPageShade = 110;

AffineTransform translation(float x, float y) {
    return {1, 0, 0, 1, x, y};
}
AffineTransform scaling(float sx, float sy, float x, float y) {
    return {sx, 0, 0, sy, x, y};
}

// The scene drawn into a canvas-sized target; null when there is no scene or no target.
std::shared_ptr<Texture> capture(Scene* scene, Renderer& r) {
    if (!scene) return nullptr;
    auto target = r.createTarget(int(kW), int(kH));
    if (!target) return nullptr;
    r.pushTarget(target);
    drawTree(*scene, r);
    r.popTarget();
    return target;
}

void paste(Renderer& r, const std::shared_ptr<Texture>& t, const Rect& src, const AffineTransform& where,
           Color4B tint) {
    if (t) r.drawTexture(*t, src, src.size, where, tint, BlendMode::Normal);
}

void drawScene(Scene* scene, Renderer& r, const AffineTransform& where, std::uint8_t opacity) {
    if (scene) drawTree(*scene, r, where, opacity);
}

// The incoming scene drawn only inside a canvas rectangle.
void drawClipped(Scene* scene, Renderer& r, const Rect& clip, const AffineTransform& where,
                 std::uint8_t opacity) {
    if (clip.size.width <= 0 || clip.size.height <= 0) return;
    r.setClip(&clip);
    drawScene(scene, r, where, opacity);
    r.setClip(nullptr);
}

}  // namespace

void TransitionScene::captureOutgoing(Scene& outgoing, Renderer& r) {
    frozen_ = capture(&outgoing, r);
    frozenBy_ = &r;
    r.finishDrawing();
}

// The outgoing scene is frozen, so it is drawn off-screen once and pasted; the incoming one runs and is
// drawn directly where it shows. A frame thus costs about one frame of the incoming scene.
void TransitionScene::draw(Renderer& r, const AffineTransform& transform, std::uint8_t opacity) {
    const float p = std::clamp(progress(), 0.0f, 1.0f);
    // Another renderer draws it: its own picture of the outgoing scene, while the scene is there.
    if (frozenBy_ != &r && outgoing()) {
        frozen_ = capture(outgoing(), r);
        frozenBy_ = &r;
    }
    const Color4B plain{255, 255, 255, opacity};
    const Rect whole(0, 0, kW, kH);
    switch (kind()) {
        case Kind::MoveInLeft:
            paste(r, frozen_, whole, transform, plain);
            drawScene(incoming(), r, transform * translation(-kW * (1 - p), 0), opacity);
            break;
        case Kind::MoveInRight:
            paste(r, frozen_, whole, transform, plain);
            drawScene(incoming(), r, transform * translation(kW * (1 - p), 0), opacity);
            break;
        case Kind::ProgressVertical:
            // The new scene is uncovered from the bottom up.
            paste(r, frozen_, whole, transform, plain);
            drawClipped(incoming(), r, Rect(0, 0, kW, kH * p), transform, opacity);
            break;
        case Kind::ProgressHorizontal:
            paste(r, frozen_, whole, transform, plain);
            drawClipped(incoming(), r, Rect(0, 0, kW * p, kH), transform, opacity);
            break;
        case Kind::PageTurnBackward: {
            // The old page folds away towards the right edge, darkening as it turns, over the new one.
            drawScene(incoming(), r, transform, opacity);
            const float width = kW * (1 - p);
            if (width <= 0) break;
            const std::uint8_t shade = std::uint8_t(255 - kTurnedPageShade * p);
            paste(r, frozen_, whole, transform * scaling(width / kW, 1, kW - width, 0),
                  {shade, shade, shade, opacity});
            const float band = std::min(kFoldShade, width);
            r.fillRect({band, kH}, transform * translation(kW - width, 0),
                       {0, 0, 0, std::uint8_t(float(opacity) * kFoldShadeAlpha * (1 - p))});
            break;
        }
    }
}

}  // namespace eng
