#pragma once

// Playing the makeup activity by taps, as the makeup tests and the benchmark do.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "game/activities/makeup/makeup_screen_playarea.h"
#include "game/app/game_state.h"
#include "tests/game/menu_player.h"

namespace test {

using Makeup = Makeup_screen_playarea;

struct MakeupPlayer {
    Harness& h;

    Makeup& screen() const {
        auto* found = dynamic_cast<Makeup*>(h.scene()->children().front());
        if (!found) throw std::runtime_error("the makeup activity is not running");
        return *found;
    }
    static const Makeup::Category& category(Makeup::CategoryId id) { return Makeup::categories()[id]; }
    std::string name(Makeup::CategoryId id, const char* what) const {
        return std::string(category(id).panel.field) + what;
    }
    eng::Sprite* thumb(Makeup::CategoryId id, int n) const {
        return dynamic_cast<eng::Sprite*>(h.find(name(id, "_thumb_") + std::to_string(n)));
    }
    eng::Sprite* layer(Makeup::CategoryId id) const {
        return dynamic_cast<eng::Sprite*>(h.find(name(id, "_layer")));
    }

    // The hub's makeup entry and its transition, until the activity runs.
    void enterFromTheHub() {
        tapOn(h, "makeup_button");
        h.advance(2.5);
        ASSERT_EQ(runningScreen(h), "Makeup_screen_playarea");
    }
    // Out to the hub by the back key and in again.
    void visitAgain() {
        h.pressBack();
        h.frames(2);
        enterFromTheHub();
    }
    // The tool-bar arrows, tapped until the bar shows page.
    void showToolPage(int page) {
        for (int guard = 0; guard < 4 && screen().toolPage() != page; ++guard) {
            tapOn(h, screen().toolPage() < page ? "tool_next_button" : "tool_back_button");
        }
        ASSERT_EQ(screen().toolPage(), page);
    }
    // Its page of the tool bar, its button, and the time its thumbnails take to arrive.
    void open(Makeup::CategoryId id) {
        showToolPage(category(id).toolPage);
        tapOn(h, name(id, "_button"));
        h.advance(0.8);
    }
    // A shown thumbnail, then the celebration's closed gate.
    void apply(Makeup::CategoryId id, int n) {
        tapOn(h, *thumb(id, n));
        h.advance(0.7);
    }
    void turnForward() {
        tapOn(h, "next_button");
        h.advance(0.8);
    }
    void turnBack() {
        tapOn(h, "back_button");
        h.advance(0.8);
    }
    // Image file of every layer, by category.
    std::map<Makeup::CategoryId, std::string> look() const {
        std::map<Makeup::CategoryId, std::string> files;
        for (int id = 0; id < Makeup::kCategories; ++id) {
            files[Makeup::CategoryId(id)] = layer(Makeup::CategoryId(id))->file();
        }
        return files;
    }
};

// The makeup tests' start: a fresh game, the activity's scene running.
class MakeupVisit : public ::testing::Test {
  protected:
    MakeupVisit() {
        resetGameState();
        h.run(Makeup::createScene());
        h.frames(1);
    }
    Harness h;
    MakeupPlayer p{h};
};

}  // namespace test
