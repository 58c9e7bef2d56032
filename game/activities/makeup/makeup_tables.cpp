// Where everything of the makeup activity stands and goes: the categories, the layers, the tool bar's
// pages. Some parking points and slots are not quite on their rows (the eye lens's items 6 to 10 park
// at X 7150 after paging back, the eyelash item 1 slot sits at 915, the lips button at 380 or 370);
// they are kept as they are, because a thumbnail's parking point is where its next slide starts.
#include "game/activities/makeup/makeup_screen_playarea.h"

using M = Makeup_screen_playarea;

namespace {
// Goes into a row's openSound, which openCategory() plays when that category's button is tapped.
// Every row but the earring's uses it.
constexpr const char* kTap = "tap_sound.mp3";
// Used by the earring row alone. The tool bar and the panel arrows name the same file in their own
// literals in makeup_touch.cpp, so changing this constant alters only the sound of opening the
// earrings.
constexpr const char* kClick = "click.mp3";
}  // namespace

// clang-format off
const M::Category M::kCategoryTable[kCategories] = {
    {"lens", "eye_lens_btn_tool.png", 1, "Lence %d_Penal.png", 0.6f, "Lence %d_Use.png", 1, 10, kTap, 370,
     {770, 605, 580, 480, 380, 280, 780, 680, 580, 580},
     {810, 710, 610, 510, 510, 810, 710, 610, 510, 510}, false,
     {{925, 810, 695, 580, 465}, {925, 810, 695, 580, 465}, {810, 710, 610, 510, 410},
      {925, 810, 695, 580, 465}, {925, 810, 695, 580, 580}, 7150},
     &M::lens_button, &M::lens_layer, &M::lens_open, &M::lens_items},
    {"hair", "Comb-Tool-penal.png", 2, "Hair %d_Penal.png", 0.5f, "makeupHair %d_Use.png", 8, 10, kTap, 375,
     {770, 605, 580, 480, 380, 280, 780, 680, 580, 580},
     {770, 605, 580, 480, 380, 280, 780, 680, 580, 580}, true,
     {{925, 810, 695, 580, 465}, {915, 800, 685, 570, 455}, {780, 680, 580, 480, 380},
      {925, 810, 695, 580, 465}, {800, 650, 524, 390, 265}},
     &M::hair_button, &M::hair_layer, &M::hair_open, &M::hair_items},
    {"eyelash", "Eye Lash 6_Penal.png", 1, "Eye Lash %d_Use.png", 0.3f, "Eye Lash %d_Use.png", 4, 10, kTap, 375,
     {770, 605, 580, 480, 380, 280, 780, 680, 580, 480},
     {810, 710, 610, 510, 410, 310, 810, 710, 610, 510}, false,
     {{915, 810, 695, 580, 465}, {920, 810, 695, 580, 465}, {770, 605, 455, 295, 380},
      {915, 810, 695, 580, 465}, {705, 590, 483, 381, 240}},
     &M::eyelash_button, &M::eyelash_layer, &M::eyelash_open, &M::eyelash_items},
    {"eye_shadow", "Eye-Shadow-Tool.png", 1, "Eye Shadow %d_Penal.png", 0.5f, "Eye Shadow %d_Use.png", 1, 10, kTap,
     375,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480},
     {810, 710, 610, 510, 410, 310, 810, 710, 610, 510}, false,
     {{925, 810, 695, 580, 465}, {925, 810, 695, 580, 465}, {800, 650, 524, 414, 265},
      {925, 810, 695, 580, 465}, {800, 650, 524, 390, 265}},
     &M::eye_shadow_button, &M::eye_shadow_layer, &M::eye_shadow_open, &M::eye_shadow_items},
    {"lips", "Lipstick-Penal.png", 2, "Lip %d_Penal.png", 0.5f, "Lips %d_Use.png", 1, 10, kTap, 375,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 580},
     {810, 710, 610, 510, 410, 310, 810, 710, 610, 465}, false,
     {{925, 810, 695, 580, 465}, {925, 810, 695, 580, 465}, {780, 680, 580, 480, 380},
      {925, 810, 695, 580, 465}, {780, 780, 680, 580, 465}},
     &M::lips_button, &M::lips_layer, &M::lips_open, &M::lips_items},
    {"blusher", "Blusher-Tool-Penal.png", 2, "Blusher %d_Penal.png", 0.5f, "Blusher %d_Use.png", 1, 8, kTap, 375,
     {780, 680, 580, 480, 380, 280, 780, 680},
     {810, 710, 610, 510, 410, 310, 810, 710}, false,
     {{925, 810, 695, 580, 465}, {925, 810, 695}, {790, 650, 518, 376, 248},
      {925, 810, 695, 580, 465}, {730, 620, 500}},
     &M::blusher_button, &M::blusher_layer, &M::blusher_open, &M::blusher_items},
    {"earring", "earing_btn_tool.png", 3, "Earing %d_Penal.png", 0.6f, "Earing %d_Use.png", 10, 10, kClick, 375,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480},
     {810, 710, 610, 510, 410, 310, 810, 710, 610, 465}, false,
     {{925, 810, 695, 580, 465}, {925, 810, 695, 580, 465}, {790, 650, 518, 376, 248},
      {925, 810, 695, 580, 465}, {730, 620, 500, 370, 260}},
     &M::earring_button, &M::earring_layer, &M::earring_open, &M::earring_items},
    {"necklace", "Neckless-Tool-Penal.png", 3, "neckless_panel_%d.png", 0.7f, "Neckless-%d_Use.png", 1, 10, kTap,
     375,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480},
     {810, 710, 610, 510, 410, 310, 810, 710, 610, 465}, false,
     {{925, 810, 695, 580, 465}, {915, 810, 695, 580, 450}, {790, 650, 518, 376, 248},
      {920, 810, 695, 580, 465}, {730, 620, 500, 370, 260}},
     &M::necklace_button, &M::necklace_layer, &M::necklace_open, &M::necklace_items},
};

// Bottom to top over the character.
const M::Spot M::kLayerSpots[kCategories] = {
    {kLens, {365.031f, 633.800f}},     {kEyeShadow, {361.037f, 647.777f}}, {kEyelash, {363.034f, 634.798f}},
    {kNecklace, {366.029f, 305.339f}}, {kBlusher, {372.019f, 544.946f}},   {kHair, {309.123f, 381.213f}},
    {kEarring, {368.023f, 497.025f}},  {kLips, {366.029f, 492.033f}},
};

// Page 1 on the bar, the rest waiting off the right edge.
const M::Spot M::kButtonSpots[kCategories] = {
    {kLens, {150, 190}},    {kEyelash, {380, 230}},  {kEyeShadow, {650, 200}}, {kHair, {1650, 200}},
    {kLips, {1500, 150}},   {kBlusher, {1500, 150}}, {kEarring, {1500, 150}},  {kNecklace, {1500, 150}},
};

// turnToolBar() picks a row by the new page and the direction together. Page 2 needs two rows
// because different buttons leave: coming from page 1, lens, eyelash and eye shadow go off to the
// left; coming from page 3, earring and necklace go off to the right. Each row moves one arrow and
// leaves the other where it stands, so the third row brings back the next arrow that the second
// sent to X 7350.422. placedCount must equal the entries written, at most 6: an unwritten entry
// has category 0, which is kLens, and counting it would move the lens button.
const M::ToolRow M::kToolRows[4] = {
    {2, true, &M::tool_back_button, {30, 310.335f},
     {{kLens, {-1500, 200}}, {kEyelash, {-370, 230}}, {kEyeShadow, {-650, 200}},
      {kHair, {150, 180}}, {kLips, {380, 230}}, {kBlusher, {650, 200}}}, 6},
    {3, true, &M::tool_next_button, {7350.422f, 310.335f},
     {{kHair, {-1500, 200}}, {kLips, {-3800, 230}}, {kBlusher, {-6500, 200}},
      {kEarring, {170, 230}}, {kNecklace, {620, 200}}}, 5},
    {2, false, &M::tool_next_button, {735.422f, 310.335f},
     {{kEarring, {1500, 200}}, {kNecklace, {6500, 200}},
      {kHair, {150, 180}}, {kLips, {370, 230}}, {kBlusher, {650, 200}}}, 5},
    {1, false, &M::tool_back_button, {-30, 320.335f},
     {{kHair, {1500, 200}}, {kLips, {3700, 230}}, {kBlusher, {6500, 200}},
      {kLens, {150, 190}}, {kEyelash, {380, 230}}, {kEyeShadow, {650, 200}}}, 6},
};
// clang-format on

std::span<const M::Category> M::categories() {
    // A read-only view of the static table, not a copy: it holds kCategories entries, stays valid
    // without a scene, and can be indexed by CategoryId.
    return kCategoryTable;
}
