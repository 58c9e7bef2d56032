#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/gfx/png_check.h"
#include "engine/gfx/png_pixels.h"
#include "engine/gfx/texture.h"

struct SDL_Surface;

namespace eng {

// Checks a PNG file whole (png_check.h) and decodes it to a four-byte surface: the check's inflated rows
// unfiltered, so the image data is inflated once, or for a kind of PNG the asset build never writes,
// through SDL2_image's decoder. Null when refused, with problem saying why; header gets the check's
// report (where the stored pixels sit in the image). Touches no renderer, so any thread may call it.
// alpha, when given, gets what is known of where the image is fully opaque. Images without an alpha
// channel or a palette are laid out in opaqueOrder, the others in alphaOrder (those the library
// decodes as it gives them while alphaOrder is RGBA).
struct ImageAlpha {
    bool opaque = false;  // every pixel
    Rect opaqueInside;    // as Texture::opaqueInside
};
// make, when given, makes the surface the picture is decoded into (as SDL_CreateRGBSurfaceWithFormat
// would, from the size and the layout): a surface over a texture's own pixels spares a copy. A kind of
// PNG the library decodes comes in a surface of the library's.
using SurfaceMaker = std::function<SDL_Surface*(int width, int height, std::uint32_t format)>;
SDL_Surface* decodePng(const std::vector<std::uint8_t>& bytes, ImageProblem& problem, PngReport& header,
                       ImageAlpha* alpha = nullptr, PixelOrder opaqueOrder = PixelOrder::Rgba,
                       const SurfaceMaker& make = {}, PixelOrder alphaOrder = PixelOrder::Rgba);

// A few threads that turn PNG files already read into surfaces, so a screen's images decode while the
// previous screen still plays. The threads touch only the bytes and surfaces handed to them; making
// textures of the surfaces stays with the frame loop's thread.
class PngDecoders {
  public:
    struct Decoded {
        std::uint64_t id = 0;
        SDL_Surface* surface = nullptr;  // null: refused, see problem
        ImageProblem problem;
        PngReport header;
        ImageAlpha alpha;
    };

    // Idle threads run only when nothing else wants the core (Linux's SCHED_IDLE): on one core they
    // decode in what a frame leaves of its time and never delay one.
    enum class Priority { Normal, Idle };
    PngDecoders(int threads, PixelOrder opaqueOrder, PixelOrder alphaOrder,
                Priority priority = Priority::Normal);
    // Stops and joins the threads; surfaces not yet taken are freed.
    ~PngDecoders();
    PngDecoders(const PngDecoders&) = delete;
    PngDecoders& operator=(const PngDecoders&) = delete;

    void submit(std::uint64_t id, std::vector<std::uint8_t> bytes);
    // The images decoded since the last call; waits for at least one when wait is set and any is due.
    std::vector<Decoded> take(bool wait);
    // Forgets a job: not decoded if it has not started, its surface freed if it has.
    void drop(std::uint64_t id);
    // Jobs of these ids not started yet wait until the next call (an empty set lets them all go).
    void hold(std::set<std::uint64_t> ids);

  private:
    struct Job {
        std::uint64_t id;
        std::vector<std::uint8_t> bytes;
    };
    void work();
    // Under the lock: the first job not held, or none.
    std::deque<Job>::iterator nextJob();

    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable decodedReady_;
    std::deque<Job> jobs_;
    std::vector<Decoded> decoded_;
    std::size_t due_ = 0;              // submitted and not yet taken
    std::set<std::uint64_t> working_;  // being decoded now
    std::set<std::uint64_t> dropped_;  // of those, the ones whose surface is freed when done
    std::set<std::uint64_t> held_;     // not to be started yet
    const PixelOrder opaqueOrder_, alphaOrder_;
    const Priority priority_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace eng
