#pragma once

#include <vector>

#include <SDL2/SDL.h>

namespace eng {

// SDL 2.26's software triangle filler multiplies a corner's texel coordinate by twice the triangle's
// area (in half pixels) in 32-bit integers. For a large triangle over a large image that overflows:
// a 768 × 1024 image drawn as two triangles comes out shifted by 2^32 / area texels, sheared along
// the diagonal with a seam at x ≈ 597, and other corner orders read outside the image. Triangles at
// risk are halved across their longest edge until each is safe; the halves are drawn exactly as the
// whole would be, since texture coordinates and colours are interpolated linearly.
//
// Appends the triangles of indices to outVertices/outIndices, split where needed. textureW/H are the
// image's size in texels.
void splitForSoftwareFiller(const SDL_Vertex* vertices, const int* indices, int indexCount, int textureW,
                            int textureH, std::vector<SDL_Vertex>& outVertices, std::vector<int>& outIndices);

// Whether any triangle of indices is at risk (cheap; most batches are not).
bool needsSoftwareSplit(const SDL_Vertex* vertices, const int* indices, int indexCount, int textureW,
                        int textureH);

}  // namespace eng
