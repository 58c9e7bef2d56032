/*
 * Relates rectangles of the whole image to the cropped pixels a texture holds, from the placement
 * that placeImage copies out of the PNG report.
 */
#include <algorithm>

#include "engine/gfx/png_check.h"
#include "engine/gfx/texture.h"

namespace eng {

bool storedPart(const Texture& texture, const Rect& src, Size contentSize, StoredPart& part) {
    const Rect stored = texture.storedRect();
    const float x0 = std::max(src.minX(), stored.minX()), x1 = std::min(src.maxX(), stored.maxX());
    const float y0 = std::max(src.minY(), stored.minY()), y1 = std::min(src.maxY(), stored.maxY());
    if (x1 <= x0 || y1 <= y0 || src.size.width <= 0 || src.size.height <= 0) return false;
    part.texels = Rect(x0 - stored.minX(), y0 - stored.minY(), x1 - x0, y1 - y0);
    // Image rows go down, content y goes up: the part's top row is its content's upper edge.
    const float kx = contentSize.width / src.size.width, ky = contentSize.height / src.size.height;
    // With src (0, 0, 100, 100), stored (10, 20, 50, 40) and a 200 × 200 content, both scales are
    // 2: texels are (0, 0, 50, 40) and content is (20, 80, 100, 80), 80 being (100 - 60) · 2.
    part.content = Rect((x0 - src.minX()) * kx, (src.maxY() - y1) * ky, (x1 - x0) * kx, (y1 - y0) * ky);
    return true;
}

void placeImage(Texture& texture, const PngReport& report) {
    texture.width = int(report.fullWidth);
    texture.height = int(report.fullHeight);
    texture.stored =
        Rect(float(report.storedX), float(report.storedY), float(report.width), float(report.height));
}

}  // namespace eng
