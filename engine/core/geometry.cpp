/*
 * Hit tests for rectangles, and the affine arithmetic that composes, applies and inverts
 * transforms.
 */
#include "engine/core/geometry.h"

#include <algorithm>

namespace eng {

bool Rect::containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

Vec2 AffineTransform::apply(Vec2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

// A rotated rectangle is no longer axis-aligned, so all four corners are mapped and their extremes
// taken. A rectangle 2 wide and 1 high at the origin, turned by 90° counterclockwise, gives x from
// -1 to 0 and y from 0 to 2.
Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 corners[] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                            apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // A collapsed transform (scale 0) has no inverse; everything maps to the origin.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float k = 1 / det;
    // The translation goes back through the inverted linear part: scale 2 with tx 10 becomes scale
    // 0.5 with tx -5.
    return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
}

}  // namespace eng
