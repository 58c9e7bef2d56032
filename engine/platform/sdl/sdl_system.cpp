#include "engine/platform/sdl/sdl_system.h"

#include <SDL2/SDL.h>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/log.h"
#include "engine/gfx/png_write.h"
#include "engine/platform/sdl/box_watch.h"
#include "engine/platform/sdl/png_file.h"
#include "engine/platform/sdl/window_loss.h"

namespace eng {

SdlSystem::SdlSystem() {
#ifdef __GLIBC__
    // Decoded images, up to 3 MiB each, come and go with the screens. glibc raises its threshold for
    // giving a block memory of its own to the size of the largest freed so far, so later images would
    // come from its heaps (one per decoding thread), which rarely give memory back: with the threshold
    // fixed, each image's memory goes back as it is freed (the window's visit peaks 8 MB lower).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // SDL would turn SIGINT and SIGTERM into a quit event that only a window's event loop reads: a
    // headless run, or one busy loading, would never end. The program decides what they do.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(0) != 0) logError("SDL_Init failed: %s", SDL_GetError());
}

SdlSystem::~SdlSystem() {
    // A lost window the window could not let go of (see ~SdlWindow) keeps the video system: SDL
    // quitting it would hide the window first and wait without end for the server.
    if (!windowLost() || !SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
}

std::string sdlBasePath() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::string result = path;
    SDL_free(path);
    return result;
}

std::string sdlPrefPath(const std::string& organisation, const std::string& application) {
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!path) return {};
    std::string result = path;
    SDL_free(path);
    return result;
}

std::vector<std::string> sdlPreferredLanguages() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) out.emplace_back(l->language);
    SDL_free(locales);
    return out;
}

namespace {

// SDL tries its own box on X after the desktop's (zenity) and reports only the last failure; its own
// box fails where the X server has no core fonts.
std::string messageBoxProblem() {
    return std::string(SDL_GetError()) +
           " (on X, SDL's own message box needs the X fonts of xfonts-base; on Wayland, zenity)";
}

}  // namespace

bool sdlAsk(const std::string& title, const std::string& question, const std::string& yes,
            const std::string& no, const std::function<bool()>& cancelled) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), question.c_str(),
                                 SDL_arraysize(buttons),     buttons, nullptr};
    int chosen = 0;
    const BoxWatch watch(cancelled);
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        if (!watch.cancelled())
            logWarning("cannot show the question \"%s\": %s", question.c_str(), messageBoxProblem().c_str());
        return false;
    }
    return chosen == 1 && !watch.cancelled();
}

namespace {

constexpr int kClose = 10;

// One box of the digits question: the buttons' ids, or nothing (after a warning when the box could
// not be shown) when it was closed or cancelled.
std::optional<int> askOnce(const std::string& title, const std::string& question, const std::string& text,
                           const std::vector<SDL_MessageBoxButtonData>& buttons,
                           const std::function<bool()>& cancelled) {
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr,        title.c_str(), text.c_str(),
                                 int(buttons.size()),        buttons.data(), nullptr};
    int chosen = kClose;
    const BoxWatch watch(cancelled);
    if (SDL_ShowMessageBox(&box, &chosen) != 0 || watch.cancelled()) {
        if (!watch.cancelled())
            logWarning("cannot show the question \"%s\": %s", question.c_str(), messageBoxProblem().c_str());
        return std::nullopt;
    }
    if (chosen < 0 || chosen >= kClose) return std::nullopt;
    return chosen;
}

}  // namespace

std::optional<std::string> sdlAskDigits(const std::string& title, const std::string& question, int count,
                                        const std::function<bool()>& cancelled) {
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const SDL_MessageBoxButtonData close{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kClose, "Close"};
    // SDL's message box on X shows at most eight buttons: a digit is chosen in two steps, its half of
    // the ten first.
    const std::vector<SDL_MessageBoxButtonData> halves{{0, 0, "0 to 4"}, {0, 5, "5 to 9"}, close};
    std::string digits;
    for (int i = 0; i < count; ++i) {
        const std::string text = question + "\n\nEntered so far: " + (digits.empty() ? "nothing" : digits);
        const std::optional<int> half = askOnce(title, question, text, halves, cancelled);
        if (!half) return std::nullopt;
        std::vector<SDL_MessageBoxButtonData> five;
        for (int d = *half; d < *half + 5; ++d) five.push_back({0, d, kDigits[d]});
        five.push_back(close);
        const std::optional<int> digit = askOnce(title, question, text, five, cancelled);
        if (!digit) return std::nullopt;
        digits += char('0' + *digit);
    }
    return digits;
}

bool sdlOpenUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

bool writeContactSheet(const std::vector<std::string>& pngs, const std::string& out, int columns) {
    constexpr int thumbW = 192, thumbH = 256, gap = 8;
    if (pngs.empty() || columns <= 0) return false;
    const int count = int(pngs.size());
    const int rows = (count + columns - 1) / columns;
    const int cols = std::min(columns, count);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(
        0, gap + cols * (thumbW + gap), gap + rows * (thumbH + gap), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 40, 40, 48, 255));
    for (int i = 0; i < count; ++i) {
        std::string problem;
        SDL_Surface* shot = loadPngFile(pngs[std::size_t(i)], problem);
        if (!shot) continue;
        SDL_Rect dst{gap + (i % columns) * (thumbW + gap), gap + (i / columns) * (thumbH + gap), thumbW,
                     thumbH};
        SDL_BlitScaled(shot, nullptr, sheet, &dst);
        SDL_FreeSurface(shot);
    }
    static_assert(SDL_PIXELFORMAT_ARGB8888 == SDL_PIXELFORMAT_BGRA32, "the sheet's bytes are blue first");
    std::string problem;
    const bool ok = writePng(out,
                             {static_cast<const std::uint8_t*>(sheet->pixels), std::size_t(sheet->pitch),
                              std::uint32_t(sheet->w), std::uint32_t(sheet->h), true},
                             problem);
    SDL_FreeSurface(sheet);
    return ok;
}

}  // namespace eng
