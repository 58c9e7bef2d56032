/*
 * Builds the spa scene and holds the helpers its touch handlers share. init() lays down the face,
 * then the tools in hand, then the sliding tool panel; nodes of one z are drawn in the order of
 * adding, so that order is part of the picture. Each tool has two sprites under the same step
 * number, one lying on the panel and one for the hand, with images, places and scales read from
 * spa::step(). Steps count from 1. The hint hand finds the nodes by name and reads the progress
 * through callbacks, so names and numbering must agree with spa_hints.cpp.
 */
#include "game/activities/spa/spa_screen_playarea.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/fx/particle_system.h"
#include "game/activities/common/setting_playarea.h"
#include "game/activities/spa/spa_hints.h"
#include "game/app/game_state.h"
#include "game/app/hub.h"
#include "game/app/launch_settings.h"
#include "game/app/pulse.h"
#include "game/app/sound.h"

using spa::step;

namespace {

// Image of the marker nodes. They are hidden as soon as they are made and serve as positions: a
// marker stands for the working end of its tool.
constexpr const char* kMarkerStar = "1471709227_Star Red.png";
constexpr const char* kShowerSpray = "shower_particle.plist";

// Brow hairs in the order the tweezers test them: left 1 to 3, then right 1 to 3.
struct BrowHair {
    const char* name;
    const char* file;
    eng::Vec2 at;
    float rotation;
};
// addFace() fills brow_hairs entry by entry from this table, so it needs one row for each of the
// array's six places. The hint planner looks the hairs up by the same names.
constexpr BrowHair kBrowHairs[] = {
    {"brow_hairs_left_1", "Hair-1_Left-Eye-Brow'.png", {294.147f, 721.656f}, 0},
    {"brow_hairs_left_2", "Hair-2_Left-Eye-Brow.png", {331.086f, 711.672f}, 0},
    {"brow_hairs_left_3", "hair-3_Left-Eye-Brow.png", {293.149f, 720.657f}, 180},
    {"brow_hairs_right_1", "Hair-1_Right-Wyw-Brow.png", {476.847f, 718.661f}, 0},
    {"brow_hairs_right_2", "Hair-2_Right-Eye-Brow.png", {441.904f, 709.675f}, 0},
    {"brow_hairs_right_3", "Hair-3_Right-Eye-Brow.png", {497.813f, 714.667f}, 0},
};

// Pimple i covers mark i.
constexpr eng::Vec2 kPimples[] = {{366.029f, 749.61f},  {449.891f, 751.606f}, {280.17f, 548.939f},
                                  {482.837f, 573.898f}, {386.995f, 590.87f},  {465.865f, 486.043f}};

// Drop n is entry n - 1. The hint's wiping path is written in these numbers: drops 1 to 3 cross
// the forehead at y 805 to 815, then drop 10 at y 726.647 leads down the middle. Reordering the
// entries would send the hinted hand zigzagging over the face.
constexpr eng::Vec2 kWaterDrops[] = {{318.108f, 808.513f}, {384, 805.518f},      {454.883f, 814.503f},
                                     {505.8f, 604.848f},   {463.868f, 536.959f}, {330.088f, 509.005f},
                                     {270.187f, 564.913f}, {299.139f, 632.802f}, {381.004f, 630.805f},
                                     {377.011f, 726.647f}};

// The tools in hand with their markers and sprays, waiting below the screen, and the nodes added
// between them; in the order of adding, which draws nodes of one z in that order. A tool's and its
// marker's scale and z are its step's.
enum class InHand { Marker, Spray, Tool, WaterDrops, Steam, EyeLeft, EyeRight, FaceMask2, Video };
// A step of 0 marks a row that belongs to no single tool. The water drops row leaves its place
// empty because addWaterDrops() has its own table.
struct InHandNode {
    InHand kind;
    int step;
    eng::Vec2 at;
};
// The marker and spray rows match the steps whose table entry sets .marker or .spray, so a change
// there needs a row here. Tool 14 must come before the steam row, which reads that tool's
// position.
constexpr InHandNode kInHand[] = {
    {InHand::Marker, 1, {154.377f, -2000}},
    {InHand::Tool, 1, {154.377f, -2000}},
    {InHand::WaterDrops, 0, {}},
    {InHand::Marker, 2, {414.949f, -2000}},
    {InHand::Spray, 2, {414.949f, -2000}},
    {InHand::Tool, 2, {514.949f, -5000}},
    {InHand::Tool, 3, {665.537f, -5000}},
    {InHand::Marker, 12, {665.537f, -2000}},
    {InHand::Tool, 12, {665.537f, -2000}},
    {InHand::Marker, 11, {665.537f, -2000}},
    {InHand::Tool, 11, {665.537f, -2000}},
    {InHand::Marker, 13, {665.537f, -2000}},
    {InHand::Tool, 13, {665.537f, -2000}},
    {InHand::Tool, 14, {665.537f, -2000}},
    {InHand::Steam, 14, {0, -200}},  // below the steamer, in points
    {InHand::Tool, 15, {665.537f, -2000}},
    {InHand::EyeLeft, 0, {290.154f, 647.777f}},
    {InHand::EyeRight, 0, {480.841f, 651.77f}},
    {InHand::Tool, 7, {665.537f, -2000}},
    {InHand::Tool, 8, {665.537f, -2000}},
    {InHand::Marker, 9, {414.949f, -2000}},
    {InHand::Spray, 9, {414.949f, -2000}},
    {InHand::Tool, 9, {414.949f, -5000}},
    {InHand::Tool, 10, {665.537f, -2000}},
    {InHand::FaceMask2, 0, {388.991f, 650.772f}},
    {InHand::Marker, 4, {364.032f, -2000}},
    {InHand::Tool, 4, {364.032f, -2000}},
    {InHand::Marker, 5, {4140.949f, -2000}},
    {InHand::Spray, 5, {414.949f, -2000}},
    {InHand::Tool, 5, {414.949f, -5000}},
    {InHand::Tool, 6, {6650.537f, -2000}},
    {InHand::Video, 0, {718.431f, 968.251f}},
};
constexpr int kSprayZ = spa::kOverAll;  // the shower's spray and the steam, over the face and the panel
constexpr float kVideoScale = 0.7f;

constexpr const char* kPlateImage = "Plate.png";
// In canvas units along the whole strip, not within one page: the plate's x of 1686 lies between
// the slices of steps 7 and 8, at 1646 and 1721.
constexpr eng::Vec2 kPlateAt{1686, 200.417f};
constexpr int kPlateUnder = 7;  // the plate goes in just before the first slice lying on it

constexpr eng::Vec2 kPanelAt{0, 10};  // points
// Higher than the settings panel's z, so the tools are drawn over that panel where the two
// overlap.
constexpr int kToolPanelZ = 100;
constexpr int kSettingsPanelZ = 5;

// A page of the tool panel is one canvas width.
constexpr float kPageWidth = launch::designWidth;
// In seconds. A turn to the next page ends 1.5 s after it is asked for (0.5 waiting, 1.0 moving),
// a turn back after 1.0 s.
constexpr float kPageTurn = 1.0f;
constexpr float kNextPageAfter = 0.5f;

// Gives "panel_tool_3" for "panel_tool" and 3. The hint planner builds its search names by the
// same rule, so the two must change together.
std::string numbered(const char* field, int n) {
    return std::string(field) + "_" + std::to_string(n);
}

}  // namespace

// The parent check covers a newer spa scene that has already put its own panel into the global:
// this scene then leaves that pointer alone.
spa_screen_playarea::~spa_screen_playarea() {
    // The panel goes with the scene; the global must not outlive it.
    if (game_state.g_spa_setting_panel && game_state.g_spa_setting_panel->parent() == this)
        game_state.g_spa_setting_panel = nullptr;
}

bool spa_screen_playarea::init() {
    if (!Screen::init()) return false;
    openTouchGate();
    setKeypadEnabled(true);
    // Set before the hint hand is added, since its callback reads this value. The member starts at
    // 0, which is no step of the treatment.
    tool_needto_use = 1;
    storeCanvas();

    addFace();
    addToolsInHand();
    TOOL_PANEL();

    game_state.g_spa_setting_panel = addChild(Setting_Playarea::create(), kSettingsPanelZ);

    // The callbacks capture this and read the members at each call, so the hint follows the
    // treatment without being told. Its key combines both numbers: step 3 with tool 3 in hand
    // gives 3003.
    hint::addHintHand(*this,
                      spaHints(*this, {[this] { return tool_needto_use; }, [this] { return tool_using; }}));
    registerTouchListener();
    return true;
}

// Expects a position already in points, usually from canvas(), but a scale relative to the canvas,
// which is multiplied by sx and sy here. The scene owns the sprite; the returned pointer is
// borrowed.
eng::Sprite* spa_screen_playarea::addSprite(const std::string& name, const char* file, eng::Vec2 at,
                                            eng::Vec2 scale, int z) {
    // A missing image still gives a (zero-size) sprite, so every field is set.
    eng::Sprite* sprite = addChild(eng::Sprite::create(file), z);
    sprite->setName(name);
    sprite->setPosition(at);
    sprite->setScale(scale.x * sx, scale.y * sy);
    return sprite;
}

// A missing or broken description gives no effect; the treatment goes on without it.
eng::ParticleSystem* spa_screen_playarea::addEffect(const std::string& name, const char* file, eng::Vec2 at,
                                                    int z) {
    auto made = eng::ParticleSystem::create(file);
    // Callers get null here, so spray[s] and steam may be null and need a check before use.
    if (!made) return nullptr;
    made->setName(name);
    made->setPosition(at);
    made->setScale(sx, sy);
    return addChild(std::move(made), z);
}

void spa_screen_playarea::addFace() {
    const eng::Vec2 one{1, 1};
    addSprite("background", "spa_I Pad Size.png", canvas(384, 512), one, 0);
    addSprite("character", "makeup_Character.png", canvas(397.977f, 493.031f), one, 0);
    character_overlay = addSprite("character_overlay", "character1.png", canvas(397.977f, 493.031f), one, 0);
    character_overlay->setVisible(false);
    addSprite("head_towel", "Towel.png", canvas(384, 830.508f), one, 0);
    addSprite("panel_backdrop", "Penal.png", canvas(384, 60), {1, 1.3f}, 0);
    addSprite("panel_backdrop_2", "Penal.png", canvas(384.998f, 180.484f), one, 0);
    dirt_mask = addSprite("dirt_mask", "Face-Dirty-Mask.png", canvas(382.003f, 621.82f), one, 0);
    for (std::size_t i = 0; i < brow_hairs.size(); ++i) {
        const BrowHair& hair = kBrowHairs[i];
        brow_hairs[i] = addSprite(hair.name, hair.file, canvas(hair.at.x, hair.at.y), one, 0);
        brow_hairs[i]->setRotation(hair.rotation);
    }
    // The marks go in before the pimples and at the same places and z, so each pimple hides its
    // mark until it is gone. Both arrays count from 1, hence the i - 1 into the table.
    for (int i = 1; i <= 6; ++i) {
        const eng::Vec2 at = kPimples[i - 1];
        pimple_dots[i] =
            addSprite(numbered("pimple_dots", i), "Pimple-Dots'.png", canvas(at.x, at.y), one, 0);
    }
    for (int i = 1; i <= 6; ++i) {
        const eng::Vec2 at = kPimples[i - 1];
        pimples[i] = addSprite(numbered("pimples", i), "Pimple.png", canvas(at.x, at.y), one, 0);
    }
    // The next button waits far off to the right; the back button just off the left edge.
    next_button =
        addSprite("next_button", "down_panal_next_button.png", canvas(735000.422f, 380.335f), one, 0);
    back_button = addSprite("back_button", "down_panal_back_button.png", canvas(-50, 360.335f), one, 0);
    face_mask = addSprite("face_mask", "Face Mask.png", canvas(388.991f, 650.772f), one, 0);
    // Transparent rather than hidden or missing: the opacity is the progress of the first cream,
    // and the hint planner needs the node's place and size before any cream is on.
    face_mask->setOpacity(0);
}

// Drops start at scale 0: invisible until a tool grows them.
void spa_screen_playarea::addWaterDrops() {
    for (int i = 1; i <= 10; ++i) {
        const eng::Vec2 at = kWaterDrops[i - 1];
        water_drops[i] =
            addSprite(numbered("water_drops", i), "Water_Drop.png", canvas(at.x, at.y), {0, 0}, 0);
    }
}

// One pass over kInHand, so the row order becomes the order of adding. Each place is converted
// with canvas() up front; the steam row ignores that result and uses its raw offset.
void spa_screen_playarea::addToolsInHand() {
    const eng::Vec2 one{1, 1};
    for (const InHandNode& node : kInHand) {
        const int s = node.step;
        const eng::Vec2 at = canvas(node.at.x, node.at.y);
        switch (node.kind) {
            case InHand::Marker: {
                const float scale = step(s).markerScale;
                marker[s] =
                    addSprite(numbered("marker", s), kMarkerStar, at, {scale, scale}, step(s).markerZ);
                marker[s]->setVisible(false);
                break;
            }
            case InHand::Spray:
                spray[s] = addEffect(numbered("spray", s), kShowerSpray, at, kSprayZ);
                break;
            case InHand::Tool: {
                const float scale = step(s).useScale;
                use_tool[s] =
                    addSprite(numbered("use_tool", s), step(s).useImage, at, {scale, scale}, step(s).useZ);
                break;
            }
            case InHand::WaterDrops:
                addWaterDrops();
                break;
            case InHand::Steam:
                // The offset is added to the steamer's position, which is already in points, so it
                // must not go through canvas() as well.
                steam = addEffect("steam", "steam.plist", use_tool[s]->position() + node.at, kSprayZ);
                break;
            case InHand::EyeLeft:
                eye_cucumber_left = addSprite("eye_cucumber_left", "LEft Cuce Use.png", at, one, 0);
                eye_cucumber_left->setVisible(false);
                break;
            case InHand::EyeRight:
                eye_cucumber_right = addSprite("eye_cucumber_right", "Right Cuce Use.png", at, one, 0);
                eye_cucumber_right->setVisible(false);
                break;
            case InHand::FaceMask2:
                face_mask_2 = addSprite("face_mask_2", "Cream 2 Face mask.png", at, one, 0);
                face_mask_2->setOpacity(0);
                break;
            case InHand::Video:
                video_button =
                    addSprite("video_button", "video_ads_button.png", at, {kVideoScale, kVideoScale}, 0);
                break;
        }
    }
}

// The panel is a transparent strip five screens long; only its tools are ever hit.
void spa_screen_playarea::TOOL_PANEL() {
    auto layer = eng::ColorLayer::create({0, 0, 0, 0});
    layer->setName("tool_panel");
    layer->setContentSize({5 * sx, H / 300});
    layer->setPosition(kPanelAt);
    // The layer is empty after the move, so later code has to go through tool_panel, a pointer
    // borrowed from the scene.
    tool_panel = addChild(std::move(layer), kToolPanelZ);
    for (int s = 1; s <= spa::kSteps; ++s) {
        // The plate shares the tools' z, so going in between tools 6 and 7 is what puts it under
        // both slices.
        if (s == kPlateUnder) {
            plate = tool_panel->addChild(eng::Sprite::create(kPlateImage));
            plate->setName("plate");
            plate->setPosition(canvas(kPlateAt.x, kPlateAt.y));
            plate->setScale(sx, sy);
        }
        const spa::Step& tool = step(s);
        eng::Sprite* made = tool_panel->addChild(eng::Sprite::create(tool.panelImage));
        made->setName(numbered("panel_tool", s));
        // Places are relative to the strip, so moving tool_panel carries all the tools and the
        // plate along at once.
        made->setPosition(spot(tool.panelAt));
        made->setScale(tool.panelScale * sx, tool.panelScale * sy);
        panel_tool[s] = made;
    }
}

void spa_screen_playarea::complition_particle() {
    playSound("Particle_sound.mp3");
    // The returned pointer is not needed: if the description is missing, the step still has its
    // sound.
    addEffect("finish_effect", "attrection_star.plist", canvas(384, 600), 0);
}

// Runs when the timer set by touchPause() ends; the elapsed time plays no part.
void spa_screen_playarea::settouchenable_true(float) {
    openTouchGate();
}

void spa_screen_playarea::onBackKey() {
    goToHub();
}

// Turns a table place into points. Step 4's afterWidth(154, 230.549f) becomes x = W + 154, with
// the 154 left unscaled, while its y goes through canvas().
eng::Vec2 spa_screen_playarea::spot(const spa::Spot& s) const {
    switch (s.kind) {
        case spa::Spot::Points:
            return {s.x, s.y};
        case spa::Spot::AfterWidth:
            return {W + s.x, canvas(s.x, s.y).y};
        case spa::Spot::Canvas:
            break;
    }
    return canvas(s.x, s.y);
}

// Asking again while a pause is pending only changes when it ends.
void spa_screen_playarea::touchPause(float seconds) {
    closeTouchGate();
    scheduleOnce("settouchenable_true", seconds, [this](float dt) { settouchenable_true(dt); });
}

// The next tool breathes until it is picked up.
void spa_screen_playarea::hintPulse(int s) {
    panel_tool[s]->runAction(pulse(0.9f, 0.5f, 1.0f, 0.5f));
}

// The move is relative to where the panel stands and leaves panel_page unchanged, so the caller
// has to update that. The hint planner shows nothing while the panel is moving.
void spa_screen_playarea::nextPage() {
    tool_panel->runAction(
        eng::sequence(eng::DelayTime::create(kNextPageAfter),
                      eng::EaseBackInOut::create(eng::MoveBy::create(kPageTurn, {-kPageWidth, 0}))));
}

// Starts at once, without the wait of nextPage(). It does not check for the first page, so call it
// only when there is a page to go back to.
void spa_screen_playarea::previousPage() {
    tool_panel->runAction(eng::EaseBackInOut::create(eng::MoveBy::create(kPageTurn, {kPageWidth, 0})));
}

// Gives a node for steps 1, 2, 4, 5, 7 and 8 and null for the others, whose work is on drops,
// pimples, marks or hairs rather than on one sprite.
eng::Sprite* spa_screen_playarea::targetOf(int s) const {
    switch (step(s).target) {
        case spa::Target::FaceMask:
            return face_mask;
        case spa::Target::FaceMask2:
            return face_mask_2;
        case spa::Target::EyeLeft:
            return eye_cucumber_left;
        case spa::Target::EyeRight:
            return eye_cucumber_right;
        case spa::Target::None:
        case spa::Target::Pimples:
        case spa::Target::Marks:
            break;
    }
    return nullptr;
}
