#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include "desktop/demo_visit.h"
#include "web/page.h"
#include "web/web_game.h"

// The page's entry: the game starts once the page has read the saved game and the asset data, then
// runs one frame per animation frame. The functions below are what the page calls.

namespace {

std::unique_ptr<web::WebGame> game;
std::string answer;

void frame() {
    game->frame(emscripten_get_now() / 1000.0);
}

}  // namespace

extern "C" {

// Plays script lines; the result (JSON, see WebGame::play) stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* quillora_play(const char* lines) {
    answer = game ? game->play(lines) : std::string(R"({"error":"the game has not started"})");
    return answer.c_str();
}

// The lines of the built-in visit of the desktop program (up to the page nothing in the game opens),
// so a test plays the same session here and natively.
EMSCRIPTEN_KEEPALIVE const char* quillora_visit_script() {
    answer.clear();
    for (const desktop::VisitStop& stop : desktop::gameVisit()) {
        if (stop.opens) break;
        answer += stop.script;
        answer += '\n';
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quillora_trace() {
    answer = game ? game->traceJson() : std::string("[]");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* quillora_store() {
    answer = game ? game->storeJson() : std::string("{}");
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void quillora_back() {
    if (game) game->back();
}

EMSCRIPTEN_KEEPALIVE void quillora_start_sound() {
    if (game) game->startSound();
}

// The grown-ups' answer; null when the dialog was closed.
EMSCRIPTEN_KEEPALIVE void quillora_gate_answered(const char* entered) {
    if (game) game->grownUpAnswered(entered ? std::optional<std::string>(entered) : std::nullopt);
}

}  // extern "C"

int main() {
    game = std::make_unique<web::WebGame>();
    if (!game->open(!web::pageSetting("script").empty() || !web::pageSetting("scripted").empty())) {
        game.reset();
        return 1;
    }
    // The browser's animation frames pace the loop; the game never blocks one.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
