#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

// One SDL_RenderGeometry call of a frame as the window would get it: what is drawn, how, where and
// through which clip. Coordinates are pixels of the canvas's viewport.
struct DrawItem {
    SDL_Texture* texture = nullptr;  // null: untextured
    // The texture's owner: a texture freed and another made at its address are told apart by it. It is
    // held until the frame is drawn, no longer.
    std::weak_ptr<void> owner;
    std::shared_ptr<void> held;
    int width = 0, height = 0;  // the texture's pixels, for the coordinates
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool nearest = false;
    bool clipped = false;
    SDL_Rect clip{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // The whole pixels it can touch: its vertices' box rounded out and a pixel more for filtering, within
    // its clip. Set by finish().
    SDL_Rect bounds{};
    // Pixels it leaves the same whatever was drawn below (an opaque part of an image, blended or not):
    // nothing drawn before it shows there. Empty when none is known.
    SDL_Rect covers{};

    // Copies a batch's vertices and indices, and then its bounds (finish). The item's room stays near
    // what it holds: items are kept from frame to frame, and a large batch (particles) that lands on
    // another item each frame would otherwise leave its room behind on every one of them.
    void take(const std::vector<SDL_Vertex>& batchVertices, const std::vector<int>& batchIndices);
    void finish();
    // Draws the same pixels over the same picture.
    bool sameAs(const DrawItem& other) const;
};

// A frame's draws in order. Items are kept between frames so their vectors keep their room.
class DrawList {
  public:
    void clear() { size_ = 0; }
    // The next item, emptied.
    DrawItem& add();
    std::size_t size() const { return size_; }
    const DrawItem& operator[](std::size_t i) const { return items_[i]; }
    // Lets the textures go, keeping what tells them apart.
    void letGo();
    // The room its items' vertices and indices have, held or kept.
    std::size_t roomBytes() const;

  private:
    std::vector<DrawItem> items_;
    std::size_t size_ = 0;
};

// What of a list's items shows: an item is drawn through the clip of each of its parts, blended as
// the part says.
struct DrawPart {
    std::size_t item = 0;
    SDL_Rect bounds{};
    bool clipped = false;
    SDL_Rect clip{};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

// A list's items less what later ones cover within (0, 0)-(width, height): an item wholly under the
// covered parts of those after it, or off the canvas, is left out; one largely under them is drawn only
// around them, through up to kMostParts clips (kMostPartsOfAQuad for an image of one quad, whose
// vertices cost little to pass again). An image of one quad blended over its own opaque middle
// is drawn there unblended (the same pixels, for less work) and blended around it. They draw the list's
// picture with fewer pixels and less blending.
constexpr std::size_t kMostParts = 4, kMostPartsOfAQuad = 16;
class VisibleParts {
  public:
    void find(const DrawList& list, int width, int height);
    const std::vector<DrawPart>& parts() const { return parts_; }
    // Whether an item covers all of it: nothing drawn before it, the clear colour included, shows.
    bool coversAll() const { return coversAll_; }

  private:
    std::vector<DrawPart> parts_;
    bool coversAll_ = false;
    std::vector<SDL_Rect> covered_, pieces_, cut_;
};

// Where the pictures the two lists draw over the same clear colour may differ, as a few rectangles
// within (0, 0)-(width, height), none when nothing differs: after the common start and end of both
// lists, the items of the middle that differ pair by pair (and those only one list has) with their
// bounds in both frames. Every other pixel is covered by the same items in the same order.
// Rectangles that meet are joined, and beyond kMostDamage the two that cost least to join.
constexpr std::size_t kMostDamage = 4;
void damageBetween(const DrawList& before, const DrawList& now, int width, int height,
                   std::vector<SDL_Rect>& damage);

}  // namespace eng
