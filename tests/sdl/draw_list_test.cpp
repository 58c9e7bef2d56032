// A window's kept picture lists each frame's draws in items kept from frame to frame. A screen's
// particles make one large batch that lands on another item as the draws before it come and go: the
// room the items keep stays near what they hold, not the largest batch on every item.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/draw_list.h"

namespace {

std::vector<SDL_Vertex> vertices(int n) {
    std::vector<SDL_Vertex> v(std::size_t(n), SDL_Vertex{});
    for (int i = 0; i < n; ++i) v[std::size_t(i)].position = {float(i % 700), float(i / 700)};
    return v;
}

std::vector<int> indices(int quads) {
    std::vector<int> order;
    for (int q = 0; q < quads; ++q)
        for (int i : {0, 1, 2, 0, 2, 3}) order.push_back(4 * q + i);
    return order;
}

TEST(DrawList, ItemsKeepRoomNearWhatTheyHoldWhenALargeBatchMovesAmongThem) {
    constexpr int kItems = 40, kParticles = 2000;
    const std::vector<SDL_Vertex> smallV = vertices(4), largeV = vertices(4 * kParticles);
    const std::vector<int> smallI = indices(1), largeI = indices(kParticles);
    const std::size_t largeBytes = largeV.size() * sizeof(SDL_Vertex) + largeI.size() * sizeof(int);

    eng::DrawList list;
    for (int frame = 0; frame < kItems; ++frame) {
        list.clear();
        for (int i = 0; i < kItems; ++i) {
            const bool large = i == frame;
            eng::DrawItem& item = list.add();
            item.take(large ? largeV : smallV, large ? largeI : smallI);
            ASSERT_EQ(item.vertices.size(), large ? largeV.size() : smallV.size());
            ASSERT_EQ(item.indices, large ? largeI : smallI);
        }
    }
    EXPECT_LT(list.roomBytes(), 2 * largeBytes)
        << "the particles' room on " << list.roomBytes() / largeBytes << " items";
    // What an item holds is what it was given, with its bounds: 700 pixels wide, a pixel more around.
    const eng::DrawItem& last = list[kItems - 1];
    EXPECT_EQ(last.bounds.x, -1);
    EXPECT_EQ(last.bounds.w, 699 + 2);
    EXPECT_EQ(last.bounds.h, (4 * kParticles - 1) / 700 + 2);
}

}  // namespace
