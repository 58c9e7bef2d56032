/*
 * Splits triangles whose area and texel coordinates multiply to too large a number. One shared
 * test, atRisk, serves both entry points: needsSoftwareSplit stops at the first triangle that
 * fails it, and splitForSoftwareFiller sends each triangle through emit, which halves recursively
 * until the pieces pass or the depth runs out. One or two indices left over after the last full
 * triple are ignored.
 */
#include "engine/platform/sdl/software_triangles.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The filler works in half pixels, so its area term is four times the cross product in pixels; the
// product with a texel coordinate must stay below 2^31. Half of that leaves room for rounding and for
// the corner it snaps to.
constexpr double kLimit = double(1u << 30);

double cross(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return double(b.position.x - a.position.x) * double(c.position.y - a.position.y) -
           double(b.position.y - a.position.y) * double(c.position.x - a.position.x);
}

double texel(const SDL_Vertex& v, int w, int h) {
    // The added one keeps the factor above zero, so a huge triangle with all texture coordinates
    // at zero is still judged by its area.
    return std::max(std::abs(double(v.tex_coord.x) * w), std::abs(double(v.tex_coord.y) * h)) + 1;
}

// Half of a 768 × 1024 image drawn texel for pixel has area 4 × 786432 = 3145728; times 1025 that
// is about 3.2e9, over 2^30. Two halvings bring the area to 786432 and the product to about 8.1e8,
// so it ends as four triangles.
bool atRisk(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int w, int h) {
    const double area = 4 * std::abs(cross(a, b, c));
    const double coord = std::max({texel(a, w, h), texel(b, w, h), texel(c, w, h)});
    return area * coord >= kLimit;
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    // The sum is taken in unsigned, so it cannot wrap at 255, and halves round up: 0 and 255 give
    // 128.
    const auto mix = [](Uint8 p, Uint8 q) { return Uint8((unsigned{p} + unsigned{q} + 1) / 2); };
    return SDL_Vertex{{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
                      {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                       mix(a.color.a, b.color.a)},
                      {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

float lengthSquared(const SDL_Vertex& a, const SDL_Vertex& b) {
    const float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

void emit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int w, int h,
          std::vector<SDL_Vertex>& out, std::vector<int>& indices, int depth) {
    // Twelve halvings make any triangle on a 4096-texel image safe; the depth only guards odd input.
    if (depth < 12 && atRisk(a, b, c, w, h)) {
        const float ab = lengthSquared(a, b), bc = lengthSquared(b, c), ca = lengthSquared(c, a);
        // Both halves keep the corner order of the whole, and so its winding. On equal lengths ab
        // goes first, then bc.
        if (ab >= bc && ab >= ca) {
            const SDL_Vertex m = midpoint(a, b);
            emit(a, m, c, w, h, out, indices, depth + 1);
            emit(m, b, c, w, h, out, indices, depth + 1);
        } else if (bc >= ca) {
            const SDL_Vertex m = midpoint(b, c);
            emit(a, b, m, w, h, out, indices, depth + 1);
            emit(a, m, c, w, h, out, indices, depth + 1);
        } else {
            const SDL_Vertex m = midpoint(c, a);
            emit(a, b, m, w, h, out, indices, depth + 1);
            emit(m, b, c, w, h, out, indices, depth + 1);
        }
        return;
    }
    // Corners are written out unshared, and indices count from the current end of out, so earlier
    // contents of the output stay valid.
    for (const SDL_Vertex* v : {&a, &b, &c}) {
        indices.push_back(int(out.size()));
        out.push_back(*v);
    }
}

}  // namespace

bool needsSoftwareSplit(const SDL_Vertex* vertices, const int* indices, int indexCount, int textureW,
                        int textureH) {
    for (int i = 0; i + 2 < indexCount; i += 3)
        if (atRisk(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], textureW,
                   textureH))
            return true;
    return false;
}

void splitForSoftwareFiller(const SDL_Vertex* vertices, const int* indices, int indexCount, int textureW,
                            int textureH, std::vector<SDL_Vertex>& outVertices,
                            std::vector<int>& outIndices) {
    for (int i = 0; i + 2 < indexCount; i += 3)
        emit(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], textureW, textureH,
             outVertices, outIndices, 0);
}

}  // namespace eng
