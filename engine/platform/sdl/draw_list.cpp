/*
 * Works out which pixels of a frame need drawing, by rectangle arithmetic alone. Items are filled
 * through DrawList::add and take, which ends in finish and so sets the bounds the rest relies on.
 * VisibleParts::find walks one list from its last item back, cutting each by what later ones
 * cover, while damageBetween compares two lists and gathers the bounds of the items that differ.
 * Both need bounds no smaller than what an item touches: too small a box would leave stale or
 * missing pixels.
 */
#include "engine/platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Compares the control blocks, which works even once the owners are gone, so items stay comparable
// after letGo. Two empty pointers count as the same.
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

double area(const SDL_Rect& r) {
    return double(r.w) * double(r.h);
}

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u{};
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Adds r (within all) to the rectangles, joining those it meets.
void addTo(std::vector<SDL_Rect>& damage, SDL_Rect r, const SDL_Rect& all) {
    if (!SDL_IntersectRect(&r, &all, &r)) return;
    for (std::size_t i = 0; i < damage.size();) {
        if (SDL_HasIntersection(&damage[i], &r)) {
            r = joined(damage[i], r);
            damage.erase(damage.begin() + std::ptrdiff_t(i));
            // Starts over because the grown r may now meet a rectangle already passed.
            i = 0;
        } else {
            ++i;
        }
    }
    damage.push_back(r);
    if (damage.size() <= kMostDamage) return;
    std::size_t bestI = 0, bestJ = 1;
    double bestCost = -1;
    for (std::size_t i = 0; i < damage.size(); ++i)
        for (std::size_t j = i + 1; j < damage.size(); ++j) {
            // The pixels the joined box adds beyond the two. The rectangles are disjoint here, so
            // it is not negative, and -1 can stand for no pair yet.
            const double cost = area(joined(damage[i], damage[j])) - area(damage[i]) - area(damage[j]);
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestI = i;
                bestJ = j;
            }
        }
    const SDL_Rect both = joined(damage[bestI], damage[bestJ]);
    // The later index goes first, so that bestI still names the same element.
    damage.erase(damage.begin() + std::ptrdiff_t(bestJ));
    damage.erase(damage.begin() + std::ptrdiff_t(bestI));
    // The joined box may meet others, so it is added like a new one. Five rectangles have become
    // three, so this call ends with at most four and joins no further pair.
    addTo(damage, both, all);
}

// The parts of r outside cover: up to four bands (above, below, left and right of it).
void addOutside(const SDL_Rect& r, const SDL_Rect& cover, std::vector<SDL_Rect>& out) {
    SDL_Rect both{};
    if (!SDL_IntersectRect(&r, &cover, &both)) {
        out.push_back(r);
        return;
    }
    const int right = r.x + r.w, bottom = r.y + r.h, bothRight = both.x + both.w,
              bothBottom = both.y + both.h;
    // The bands above and below take r's full width, the side ones only the overlap's height, so
    // none overlap and areaOf may simply add them. A 10x10 r with a 4x4 cover at (3, 3) gives 30 +
    // 30 + 12 + 12 = 84 pixels, which is 100 - 16.
    if (both.y > r.y) out.push_back({r.x, r.y, r.w, both.y - r.y});
    if (bottom > bothBottom) out.push_back({r.x, bothBottom, r.w, bottom - bothBottom});
    if (both.x > r.x) out.push_back({r.x, both.y, both.x - r.x, both.h});
    if (right > bothRight) out.push_back({bothRight, both.y, right - bothRight, both.h});
}

double areaOf(const std::vector<SDL_Rect>& rects) {
    double sum = 0;
    for (const SDL_Rect& r : rects) sum += area(r);
    return sum;
}

// Beyond twice what it holds (and a few more), a vector's room goes back.
template <typename T>
void assignNear(std::vector<T>& to, const std::vector<T>& from) {
    to.assign(from.begin(), from.end());
    if (to.capacity() > 2 * to.size() + 16) to.shrink_to_fit();
}

}  // namespace

void DrawItem::take(const std::vector<SDL_Vertex>& batchVertices, const std::vector<int>& batchIndices) {
    assignNear(vertices, batchVertices);
    assignNear(indices, batchIndices);
    finish();
}

void DrawItem::finish() {
    bounds = {};
    if (vertices.empty()) return;
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    // A pixel beyond the rounded-out box: a filtered edge reaches the pixel its texel borders.
    const int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
    const int right = int(std::ceil(x1)) + 1, bottom = int(std::ceil(y1)) + 1;
    bounds = SDL_Rect{left, top, right - left, bottom - top};
    if (clipped && !SDL_IntersectRect(&bounds, &clip, &bounds)) bounds = {};
}

bool DrawItem::sameAs(const DrawItem& o) const {
    // Bytes are compared last, once the sizes are known to match. A difference in bytes alone,
    // such as 0 against -0, merely redraws more. The clip counts only when in use, as an unclipped
    // item may carry an old one.
    return texture == o.texture && sameOwner(owner, o.owner) && blend == o.blend && nearest == o.nearest &&
           clipped == o.clipped && (!clipped || sameRect(clip, o.clip)) &&
           vertices.size() == o.vertices.size() && indices == o.indices &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0;
}

DrawItem& DrawList::add() {
    // Growing may move the items, so a reference from an earlier add is not to be used after this
    // one. A reused item keeps its old texture, blend, clip and covers until the caller sets them.
    if (size_ == items_.size()) items_.emplace_back();
    DrawItem& item = items_[size_++];
    item.vertices.clear();
    item.indices.clear();
    item.owner.reset();
    item.held.reset();
    return item;
}

void DrawList::letGo() {
    for (std::size_t i = 0; i < size_; ++i) items_[i].held.reset();
}

// Each pixel of what the items after one cover ends as the last of them to cover it leaves it, whatever
// was below: from the last item back, each is cut by all that those after it cover.
void VisibleParts::find(const DrawList& list, int width, int height) {
    // Below this many pixels spared a part costs more (another pass over the item's vertices) than the
    // pixels it leaves out.
    constexpr double kWorthAPart = 64.0 * 64.0;
    const SDL_Rect all{0, 0, width, height};
    covered_.clear();
    parts_.clear();
    coversAll_ = false;
    for (std::size_t i = list.size(); i-- > 0;) {
        const DrawItem& item = list[i];
        if (!SDL_HasIntersection(&item.bounds, &all)) continue;
        pieces_.assign(1, item.bounds);
        const std::size_t most = item.vertices.size() == 4 ? kMostPartsOfAQuad : kMostParts;
        for (const SDL_Rect& cover : covered_) {
            cut_.clear();
            for (const SDL_Rect& piece : pieces_) addOutside(piece, cover, cut_);
            // Each part it adds must spare its worth.
            const double added = std::max(1.0, double(cut_.size()) - double(pieces_.size()) + 1);
            // A cover not worth cutting by is passed over, which only draws pixels that a later
            // item paints again. A 100x100 cover inside a 300x300 piece makes four parts of one,
            // so it would have to spare 4 * 4096 = 16384 pixels; it spares 10000 and the piece
            // stays whole.
            if (cut_.empty() ||
                (cut_.size() <= most && areaOf(pieces_) - areaOf(cut_) >= kWorthAPart * added))
                pieces_.swap(cut_);
            if (pieces_.empty()) break;
        }
        if (pieces_.empty()) continue;
        SDL_Rect cover = item.covers;
        const bool covers = cover.w > 0 && cover.h > 0 &&
                            (!item.clipped || SDL_IntersectRect(&cover, &item.clip, &cover)) &&
                            SDL_IntersectRect(&cover, &all, &cover);
        if (covers) covered_.push_back(cover);
        // Set only when a single item covers the whole canvas; several that do so together are not
        // noticed.
        coversAll_ |= covers && sameRect(cover, all);
        const bool whole = pieces_.size() == 1 && sameRect(pieces_[0], item.bounds);
        SDL_Rect middle{};
        const bool split = whole && covers && item.blend == SDL_BLENDMODE_BLEND &&
                           item.vertices.size() == 4 && SDL_IntersectRect(&cover, &item.bounds, &middle);
        if (split) {
            cut_.clear();
            addOutside(item.bounds, middle, cut_);
        }
        // With four bands around it the middle must hold 16384 pixels, such as 128x128. With no
        // band, the whole item is simply drawn unblended.
        if (split && area(middle) >= kWorthAPart * double(cut_.size())) {
            for (auto piece = cut_.rbegin(); piece != cut_.rend(); ++piece)
                parts_.push_back({i, *piece, true, *piece, item.blend});
            parts_.push_back({i, middle, true, middle, SDL_BLENDMODE_NONE});
            continue;
        }
        if (whole) {
            parts_.push_back({i, item.bounds, item.clipped, item.clip, item.blend});
            continue;
        }
        // A piece can replace the item's own clip because it lies within bounds, which finish has
        // already cut to that clip.
        for (auto piece = pieces_.rbegin(); piece != pieces_.rend(); ++piece)
            parts_.push_back({i, *piece, true, *piece, item.blend});
    }
    std::reverse(parts_.begin(), parts_.end());
}

std::size_t DrawList::roomBytes() const {
    std::size_t total = 0;
    for (const DrawItem& item : items_)
        total += item.vertices.capacity() * sizeof(SDL_Vertex) + item.indices.capacity() * sizeof(int);
    return total;
}

void damageBetween(const DrawList& before, const DrawList& now, int width, int height,
                   std::vector<SDL_Rect>& damage) {
    damage.clear();
    const SDL_Rect all{0, 0, width, height};
    const std::size_t nb = before.size(), nn = now.size();
    std::size_t start = 0;
    while (start < nb && start < nn && before[start].sameAs(now[start])) ++start;
    // Stops short of the common start, so no item is counted in both.
    std::size_t end = 0;
    while (end < nb - start && end < nn - start && before[nb - 1 - end].sameAs(now[nn - 1 - end])) ++end;
    // Before A B C and now A X Y C share one item at each end: i = 1 adds the bounds of B and X, i
    // = 2 those of Y alone.
    for (std::size_t i = start; i < std::max(nb, nn) - end; ++i) {
        const bool inBefore = i < nb - end, inNow = i < nn - end;
        if (inBefore && inNow && before[i].sameAs(now[i])) continue;
        if (inBefore) addTo(damage, before[i].bounds, all);
        if (inNow) addTo(damage, now[i].bounds, all);
    }
}

}  // namespace eng
