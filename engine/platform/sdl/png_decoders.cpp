#include "engine/platform/sdl/png_decoders.h"

#include <SDL2/SDL.h>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include <algorithm>

#include <mutex>
#include <optional>
#include <utility>

#include "engine/gfx/png_check.h"
#include "engine/gfx/png_pixels.h"
#include "engine/platform/sdl/image_library.h"

namespace eng {

namespace {

// SDL2_image writes its "initialised" flags, a plain variable, on every PNG it decodes, so its decoder
// runs on one thread at a time. Only kinds of PNG the asset build never writes go to it.
std::mutex& pngLibrary() {
    static std::mutex library;
    return library;
}

Uint32 formatOf(PixelOrder order) {
    return order == PixelOrder::Rgba ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_BGRA32;
}

// Opaque images (three bytes a pixel, the backgrounds) are widened to a four-byte layout every
// renderer takes as it is. Otherwise the texture's creation converts them on the frame loop's thread,
// which for a whole screen costs three times its upload; here it is done by whoever decodes. Images
// with alpha or a palette are kept as the library gives them, unless they are wanted blue first.
SDL_Surface* withAlpha(SDL_Surface* surface, PixelOrder opaqueOrder, PixelOrder alphaOrder) {
    const Uint32 format = surface->format->format;
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(format) || SDL_ISPIXELFORMAT_INDEXED(format);
    const Uint32 wanted = formatOf(alpha ? alphaOrder : opaqueOrder);
    if (format == wanted || (alpha && alphaOrder == PixelOrder::Rgba)) return surface;
    SDL_Surface* wide = SDL_ConvertSurfaceFormat(surface, wanted, 0);
    if (!wide) return surface;
    SDL_FreeSurface(surface);
    return wide;
}

SDL_Surface* throughLibrary(const std::vector<std::uint8_t>& decodable, ImageProblem& problem,
                            PixelOrder opaqueOrder, PixelOrder alphaOrder) {
    std::string missing;
    const LibraryPngDecoder decode = libraryPngDecoder(missing);
    if (!decode) {
        problem = {"not readable", "this kind of PNG needs SDL2_image, and " + missing};
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(decodable.data(), int(decodable.size()));
    if (!rw) {
        problem = {"not readable", SDL_GetError()};
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    {
        std::lock_guard lock(pngLibrary());
        surface = decode(rw);
    }
    SDL_RWclose(rw);
    // SDL keeps its error text per thread, so a decoder thread reads its own.
    if (!surface) {
        problem = {"broken", std::string("the decoder refused it: ") + SDL_GetError()};
        return nullptr;
    }
    return withAlpha(surface, opaqueOrder, alphaOrder);
}

}  // namespace

SDL_Surface* decodePng(const std::vector<std::uint8_t>& bytes, ImageProblem& problem, PngReport& header,
                       ImageAlpha* alpha, PixelOrder opaqueOrder, const SurfaceMaker& make,
                       PixelOrder alphaOrder) {
    if (alpha) *alpha = {};
    // The kind the header names is unfiltered into the surface as the check inflates it, so no copy of
    // the whole image data is kept besides the surface; other kinds go to the library.
    const PngReport first = checkPngHeader(bytes);
    SDL_Surface* surface = nullptr;
    std::optional<RgbaRows> rows;
    if (pngRowsReadable(first)) {
        const Uint32 format = formatOf(first.colour == 2 ? opaqueOrder : alphaOrder);
        surface = make ? make(int(first.width), int(first.height), format)
                       : SDL_CreateRGBSurfaceWithFormat(0, int(first.width), int(first.height), 32, format);
        if (!surface) {
            problem = {"not readable", SDL_GetError()};
            return nullptr;
        }
        rows.emplace(first, static_cast<std::uint8_t*>(surface->pixels), std::size_t(surface->pitch),
                     opaqueOrder, alphaOrder);
    }
    std::vector<std::uint8_t> decodable;
    header = checkPng(bytes, &decodable, rows ? &*rows : nullptr);
    switch (header.verdict) {
        case PngVerdict::Ok:
            break;
        case PngVerdict::TooLarge:
            problem = {"too large", header.problem};
            SDL_FreeSurface(surface);
            return nullptr;
        case PngVerdict::NotPng:
        case PngVerdict::Broken:
            problem = {"broken", header.problem};
            SDL_FreeSurface(surface);
            return nullptr;
    }
    // A transparent colour shows only in the whole check: the library then reads it after all.
    if (surface && pngRowsReadable(header) && rows->complete()) {
        if (alpha) *alpha = {rows->opaque(), rows->opaqueInside()};
        return surface;
    }
    SDL_FreeSurface(surface);
    return throughLibrary(decodable, problem, opaqueOrder, alphaOrder);
}

PngDecoders::PngDecoders(int threads, PixelOrder opaqueOrder, PixelOrder alphaOrder, Priority priority)
    : opaqueOrder_(opaqueOrder), alphaOrder_(alphaOrder), priority_(priority) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

PngDecoders::~PngDecoders() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (Decoded& d : decoded_) SDL_FreeSurface(d.surface);
}

void PngDecoders::submit(std::uint64_t id, std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({id, std::move(bytes)});
        ++due_;
    }
    jobReady_.notify_one();
}

void PngDecoders::drop(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    const auto queued = std::find_if(jobs_.begin(), jobs_.end(), [id](const Job& j) { return j.id == id; });
    if (queued != jobs_.end()) {
        jobs_.erase(queued);
        --due_;
        return;
    }
    if (working_.count(id) != 0) {
        dropped_.insert(id);
        return;
    }
    const auto done =
        std::find_if(decoded_.begin(), decoded_.end(), [id](const Decoded& d) { return d.id == id; });
    if (done == decoded_.end()) return;
    SDL_FreeSurface(done->surface);
    decoded_.erase(done);
    --due_;
}

void PngDecoders::hold(std::set<std::uint64_t> ids) {
    {
        std::lock_guard lock(mutex_);
        held_ = std::move(ids);
    }
    jobReady_.notify_all();
    decodedReady_.notify_all();
}

std::deque<PngDecoders::Job>::iterator PngDecoders::nextJob() {
    return std::find_if(jobs_.begin(), jobs_.end(), [this](const Job& j) { return held_.count(j.id) == 0; });
}

std::vector<PngDecoders::Decoded> PngDecoders::take(bool wait) {
    std::unique_lock lock(mutex_);
    // Held jobs are not waited for: they would not start.
    if (wait && due_ > 0)
        decodedReady_.wait(
            lock, [this] { return !decoded_.empty() || (working_.empty() && nextJob() == jobs_.end()); });
    due_ -= decoded_.size();
    return std::exchange(decoded_, {});
}

void PngDecoders::work() {
#if defined(__linux__)
    // Named, so a profile and the desktop's --stats tell their time from the frame loop's.
    pthread_setname_np(pthread_self(), "png decoder");
    if (priority_ == Priority::Idle) {
        sched_param none{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
    }
#else
    (void)priority_;
#endif
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            jobReady_.wait(lock, [this] { return stopping_ || nextJob() != jobs_.end(); });
            if (stopping_) return;
            const auto next = nextJob();
            job = std::move(*next);
            jobs_.erase(next);
            working_.insert(job.id);
        }
        Decoded done;
        done.id = job.id;
        done.surface =
            decodePng(job.bytes, done.problem, done.header, &done.alpha, opaqueOrder_, {}, alphaOrder_);
        {
            std::lock_guard lock(mutex_);
            working_.erase(job.id);
            if (dropped_.erase(job.id) != 0) {
                SDL_FreeSurface(done.surface);
                --due_;
            } else {
                decoded_.push_back(std::move(done));
            }
        }
        decodedReady_.notify_all();
    }
}

}  // namespace eng
