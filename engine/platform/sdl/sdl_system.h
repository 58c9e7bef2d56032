#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Starts SDL, SDL2_image's PNG support and SDL2_ttf for the life of the object. The video system is
// started only by the window.
class SdlSystem {
  public:
    SdlSystem();
    ~SdlSystem();
    SdlSystem(const SdlSystem&) = delete;
    SdlSystem& operator=(const SdlSystem&) = delete;
};

// The folder of the running program, with a trailing slash; empty when unknown.
std::string sdlBasePath();
// SDL's per-user data folder, created when missing; empty when SDL cannot name one.
std::string sdlPrefPath(const std::string& organisation, const std::string& application);
// The user's preferred languages as SDL reports them, most preferred first ("de", "en", …).
std::vector<std::string> sdlPreferredLanguages();
// A two-button question in a message box; true when the first button was chosen. While it is up,
// `cancelled` (when given) is asked every few milliseconds: once it is true the box is taken down and
// the answer is the second button's, so a request to end the program is not kept waiting.
bool sdlAsk(const std::string& title, const std::string& question, const std::string& yes,
            const std::string& no, const std::function<bool()>& cancelled = {});
// Digits entered one message box at a time (message boxes take no typing), each in two boxes of at
// most six buttons, as SDL's box on X shows no more than eight: "0 to 4", "5 to 9" or Close, then the
// five digits of that half or Close. The digits, or nothing when a box was closed, cancelled or could not be
// shown.
std::optional<std::string> sdlAskDigits(const std::string& title, const std::string& question, int count,
                                        const std::function<bool()>& cancelled = {});
// Opens a link in the user's browser (xdg-open on Linux). False when SDL could not hand it on.
bool sdlOpenUrl(const std::string& url);
// Thumbnails of the given PNG files side by side, columns per row, written as one PNG.
bool writeContactSheet(const std::vector<std::string>& pngs, const std::string& out, int columns);

}  // namespace eng
