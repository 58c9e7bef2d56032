// What checking a picture whole costs beside decoding it: the game's full-screen background, decoded
// as SDL_image reads the file, and checked then decoded from the reduced file the check hands on.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/gfx/png_check.h"
#include "engine/platform/sdl/sdl_system.h"

namespace {

std::vector<std::uint8_t> background() {
    std::ifstream in(std::string(QUILLORA_ASSET_DIR) + "/Dress_I Pad Size.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void decode(benchmark::State& state, const std::vector<std::uint8_t>& png) {
    // SDL reads straight from the vector's memory without copying it, so png must outlive the
    // stream.
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
    SDL_Surface* surface = IMG_LoadPNG_RW(rw);
    // IMG_LoadPNG_RW leaves its stream open, so it is closed here.
    SDL_RWclose(rw);
    if (!surface) state.SkipWithError("the background did not decode (asset build missing?)");
    // Freeing belongs to the timed work; a null surface is ignored.
    SDL_FreeSurface(surface);
}

void BM_BackgroundDecodedAsItIs(benchmark::State& state) {
    eng::SdlSystem sdl;
    // Read once before the loop, so file access is not timed.
    const auto png = background();
    for (auto _ : state) decode(state, png);
}
BENCHMARK(BM_BackgroundDecodedAsItIs)->Unit(benchmark::kMillisecond);

void BM_BackgroundCheckedThenDecoded(benchmark::State& state) {
    eng::SdlSystem sdl;
    const auto png = background();
    std::vector<std::uint8_t> decodable;
    for (auto _ : state) {
        if (eng::checkPng(png, &decodable).verdict != eng::PngVerdict::Ok)
            state.SkipWithError("check refused it");
        // Decodes what the check wrote, not png, so each iteration times both steps.
        decode(state, decodable);
    }
}
BENCHMARK(BM_BackgroundCheckedThenDecoded)->Unit(benchmark::kMillisecond);

// Separates the check from the decode: with invented times of 20 ms as it is, 5 ms checking and 23
// ms for both, the reduced file decodes 2 ms faster.
void BM_BackgroundCheckedOnly(benchmark::State& state) {
    const auto png = background();
    std::vector<std::uint8_t> decodable;
    for (auto _ : state) benchmark::DoNotOptimize(eng::checkPng(png, &decodable));
}
BENCHMARK(BM_BackgroundCheckedOnly)->Unit(benchmark::kMillisecond);

}  // namespace
