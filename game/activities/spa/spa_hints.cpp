// The spa's hints read the scene as the child sees it (its named nodes, where they stand now) and the
// treatment's table (which tool works how, where its working end sits), so the drag shown is the drag
// that does the step.
#include "game/activities/spa/spa_hints.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/stage/stage.h"
#include "game/activities/spa/spa_steps.h"

using hint::Plan;
using hint::Stroke;
using spa::Family;

namespace {

// The drops in the order a hand wiping the face meets them: across the forehead, down the middle,
// round the cheeks and chin.
constexpr int kWipeOrder[] = {1, 2, 3, 10, 9, 8, 7, 6, 5, 4};
constexpr const char* kHairs[] = {"brow_hairs_left_1",  "brow_hairs_left_2",  "brow_hairs_left_3",
                                  "brow_hairs_right_1", "brow_hairs_right_2", "brow_hairs_right_3"};
// Below the face, where nothing a tool works on lies: a shower, towel or remover rests there while the
// drops or spots it started on finish growing or going.
constexpr eng::Vec2 kBelowTheFace{384, 300};
// How long the hand keeps moving there, in canvas units of drag.
constexpr float kTowelRest = 140;
constexpr float kRemoverRest = 360;
// The steam needs a little over 3.6 s of moves; the steamer circles the face.
constexpr eng::Vec2 kFaceCentre{384, 640};
constexpr float kSteamRadius = 110;
constexpr int kSteamPoints = 40;  // a point every 9° round the circle
constexpr float kSteamTurns = 1.6f;
// A small stay at a spot, so a tool's work there starts for sure.
constexpr float kDwell = 6;

std::string numbered(const char* field, int n) {
    return std::string(field) + "_" + std::to_string(n);
}

class SpaPlanner {
  public:
    SpaPlanner(eng::Node& spa, const SpaProgress& progress) : spa_(spa), progress_(progress) {}

    Plan plan() {
        const int s = progress_.stepToDo();
        if (s == spa::kFinished) return wayOut();
        if (s < 1 || s > spa::kSteps) return {};
        Plan shown = toolPlan(s);
        return hint::overOpenPanel(spa_, shown) ? Plan{} : shown;
    }

  private:
    Plan toolPlan(int s) {
        eng::Node* panel = find("tool_panel");
        eng::Node* tool = find(numbered("panel_tool", s));
        if (!panel || !tool || hint::moving(*panel)) return {};
        const eng::Vec2 at = hint::centreOnScreen(spa_, *tool);
        if (!hint::onCanvas(at)) return pageArrow(at.x > 0);
        Stroke drag{{at}};
        work(s, drag.points);
        return {{drag}};
    }

    eng::Node* find(const std::string& name) { return spa_.findByName(name); }
    eng::Vec2 centre(const std::string& name) {
        eng::Node* node = find(name);
        return node ? hint::centreOnScreen(spa_, *node) : eng::Vec2{};
    }
    bool present(const std::string& name) {
        eng::Node* node = find(name);
        return node && node->scaleX() > 0;
    }

    // The finger's path after the pick-up, for the step's tool family. The finger holds the tool's
    // middle; the tool works where its marker is, at the step's offset from the finger.
    void work(int s, std::vector<eng::Vec2>& path) {
        const spa::Step& step = spa::step(s);
        const eng::Vec2 toFinger = eng::Vec2{} - step.moveMarker;
        switch (step.family) {
            case Family::Cream:
            case Family::Shower:
                if (step.target == spa::Target::None) {
                    for (int i : kWipeOrder) path.push_back(centre(numbered("water_drops", i)));
                    rest(kTowelRest, path);
                } else {
                    scrub(s == 1 || s == 2 ? "face_mask" : "face_mask_2", toFinger, path);
                }
                break;
            case Family::Towel:
                for (int i : kWipeOrder) path.push_back(centre(numbered("water_drops", i)));
                rest(kTowelRest, path);
                break;
            case Family::Cucumber:
                path.push_back(
                    centre(step.target == spa::Target::EyeLeft ? "eye_cucumber_left" : "eye_cucumber_right"));
                break;
            case Family::Remover: {
                const char* field = step.target == spa::Target::Pimples ? "pimples" : "pimple_dots";
                for (int i = 1; i <= 6; ++i) {
                    if (present(numbered(field, i))) dwellAt(centre(numbered(field, i)) + toFinger, path);
                }
                rest(kRemoverRest, path);
                break;
            }
            case Family::Tweezers:
                for (const char* hair : kHairs) {
                    if (present(hair)) dwellAt(centre(hair) + toFinger, path);
                }
                break;
            case Family::Steamer:
                for (int k = 0; k <= static_cast<int>(kSteamPoints * kSteamTurns); ++k) {
                    const float a = 6.2831853f * static_cast<float>(k) / kSteamPoints;
                    path.push_back(kFaceCentre + eng::Vec2{std::sin(a), std::cos(a)} * kSteamRadius);
                }
                break;
        }
    }

    // Back and forth over the middle of a mask, row by row from the forehead down.
    void scrub(const char* mask, eng::Vec2 toFinger, std::vector<eng::Vec2>& path) {
        eng::Node* node = find(mask);
        if (!node) return;
        const eng::Vec2 c = hint::centreOnScreen(spa_, *node);
        const eng::Size size = node->boundingBox().size;
        const float halfW = size.width / 4, halfH = size.height / 4;
        constexpr int kRows = 5;
        for (int row = 0; row < kRows; ++row) {
            const float y = c.y + halfH - 2 * halfH * static_cast<float>(row) / (kRows - 1);
            const float from = row % 2 ? c.x + halfW : c.x - halfW;
            const float to = row % 2 ? c.x - halfW : c.x + halfW;
            path.push_back(eng::Vec2{from, y} + toFinger);
            path.push_back(eng::Vec2{to, y} + toFinger);
        }
    }

    static void dwellAt(eng::Vec2 p, std::vector<eng::Vec2>& path) {
        path.push_back(p);
        path.push_back(p + eng::Vec2{kDwell, 0});
        path.push_back(p);
    }

    // Off the face, moving gently to and fro until the work started there has ended.
    static void rest(float distance, std::vector<eng::Vec2>& path) {
        constexpr float kSwing = 40;
        path.push_back(kBelowTheFace);
        for (float done = 0; done < distance; done += 2 * kSwing) {
            path.push_back(kBelowTheFace + eng::Vec2{kSwing, 0});
            path.push_back(kBelowTheFace);
        }
    }

    // The tool lies off the screen (a step finished by lifting the finger turns no page): the arrow
    // that moves the panel towards it. Towards the right the next arrow does, once the back arrow has
    // brought it on; the back arrow starts half off the left edge, so the hand presses its visible part.
    Plan pageArrow(bool toolToTheRight) {
        eng::Node* next = find("next_button");
        eng::Node* back = find("back_button");
        if (toolToTheRight && next && hint::onCanvas(hint::centreOnScreen(spa_, *next)))
            return {{Stroke{{hint::centreOnScreen(spa_, *next)}}}};
        if (!back) return {};
        const eng::Rect box = back->boundingBox();
        const float from = std::max(box.minX(), 0.0f);
        const float to = std::min(box.maxX(), eng::Stage::canvasSize().width);
        if (to <= from) return {};
        return {{Stroke{{eng::Vec2{(from + to) / 2, box.midY()}}}}};
    }

    // The treatment is done: the settings button folds the panel out, then its menu button leads on.
    Plan wayOut() {
        eng::Node* settings = find("settings_button");
        eng::Node* menu = find("menu_button");
        if (!settings || !menu) return {};
        if (hint::moving(*settings) || hint::moving(*settings->parent()) || hint::moving(*menu->parent()))
            return {};
        const bool open = hint::settingsPanelOpen(spa_);
        return {{Stroke{{hint::centreOnScreen(spa_, open ? *menu : *settings)}}}};
    }

    eng::Node& spa_;
    const SpaProgress& progress_;
};

}  // namespace

hint::Source spaHints(eng::Node& spa, SpaProgress progress) {
    return {[progress] { return static_cast<long>(progress.stepToDo()) * 1000 + progress.toolInHand(); },
            [&spa, progress] { return SpaPlanner(spa, progress).plan(); }};
}
