// Images of arbitrary bytes through the whole texture path of the SDL backend: the check, the decoder
// and the upload. What the check passes must decode; nothing may crash, hang, take long or write to
// stderr.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/gfx/png_check.h"
#include "engine/platform/sdl/sdl_offscreen.h"
#include "engine/platform/sdl/sdl_system.h"
#include "engine/platform/sdl/sdl_textures.h"

namespace {

// What the decoder's library writes to stderr while one image loads: nothing, ever.
class StderrWatch {
  public:
    StderrWatch() {
        if (pipe2(pipe_, O_NONBLOCK) != 0) std::abort();
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(pipe_[1], 2);
    }
    ~StderrWatch() {
        dup2(saved_, 2);
        close(saved_);
        close(pipe_[0]);
        close(pipe_[1]);
    }
    bool wroteAnything() {
        std::fflush(stderr);
        char c;
        return read(pipe_[0], &c, 1) == 1;
    }

  private:
    int pipe_[2];
    int saved_;
};

struct Backend {
    eng::SdlSystem sdl;
    std::unique_ptr<eng::SdlOffscreen> target = eng::SdlOffscreen::create(64, 64);
    eng::SdlTextures textures{target->renderer().sdl()};
};

// The same chunks with their checksums made right: most mutations break a checksum, and the file is
// refused before its other parts are looked at. Fixed, they reach the header, the palette, the image
// data and the decoder.
std::vector<std::uint8_t> withChecksumsMadeRight(std::vector<std::uint8_t> bytes) {
    auto get32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
               std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint64_t length = get32(at);
        if (at + 12 + length > bytes.size()) break;
        const std::uint32_t crc = std::uint32_t(crc32(0, bytes.data() + at + 4, uInt(length + 4)));
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return bytes;
}

void loadOne(Backend& backend, const std::vector<std::uint8_t>& bytes) {
    const eng::PngReport header = eng::checkPngHeader(bytes);
    std::vector<std::uint8_t> decodable;
    const eng::PngReport report = eng::checkPng(bytes, &decodable);
    // The whole check never passes what the header check refuses.
    if (report.verdict == eng::PngVerdict::Ok && header.verdict != eng::PngVerdict::Ok) __builtin_trap();
    eng::ImageProblem problem;
    std::shared_ptr<eng::Texture> texture;
    {
        StderrWatch watch;
        texture = backend.textures.loadMemory("fuzz.png", bytes, problem);
        if (watch.wroteAnything()) __builtin_trap();
    }
    if (report.verdict == eng::PngVerdict::Ok) {
        if (!texture) {
            std::fprintf(stderr, "a checked image failed to decode: %s\n", problem.why.c_str());
            __builtin_trap();
        }
        if (texture->width != int(report.fullWidth) || texture->height != int(report.fullHeight) ||
            texture->storedRect().size != eng::Size{float(report.width), float(report.height)})
            __builtin_trap();
    } else if (texture || problem.what.empty()) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Backend* backend = new Backend;
    const std::vector<std::uint8_t> bytes(data, data + size);
    loadOne(*backend, bytes);
    loadOne(*backend, withChecksumsMadeRight(bytes));
    return 0;
}
