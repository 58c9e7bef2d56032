#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/geometry.h"
#include "game/activities/dressup/outfit_categories.h"

// The dress-up screen's numbers as the screen gives them, written out for the tests to check the
// scene against: where each category's layer sits and how large it shows, its images, where its
// thumbnails wait and where each page turn sends them. Canvas units; slots at X 715, parking points
// at X 1500.
namespace test {

using Five = std::array<float, 5>;

struct DressupLayout {
    Outfit c;
    const char* buttonImage;
    const char* thumbImage;  // before and after the item number
    const char* thumbAfter;
    const char* useImage;
    const char* useAfter;
    eng::Vec2 layerAt;
    int layerZ;
    eng::Size layerSize;  // on the screen, whatever the item: every item's whole image is this size
    int advertAt;         // the applied-item count that an item of the category finds to ask for an advert
    float nextArrowY;     // where the next arrow stops (X 726.437) when the category opens
    std::array<float, 10> restingYs;
    Five openYs, forwardInYs, forwardOutYs, backInYs, backOutYs;
};

// clang-format off
inline const DressupLayout kDressupLayout[] = {
    {Outfit::hair, "Hair Button.png", "Hair ", "_Penal.png", "Hair-", "_Use.png",
     {348.059f, 714.667f}, 6, {400, 630}, 20, 171.559f,
     {770, 605, 580, 480, 380, 280, 780, 680, 580, 480},
     {735, 610, 490, 370, 260}, {735, 610, 490, 370, 260}, {770, 605, 455, 295, 380},
     {735, 610, 490, 370, 260}, {750, 650, 530, 400, 280}},
    {Outfit::dress, "Dress button.png", "Dress ", "_Penal.png", "Dress ", "_Use.png",
     {375.014f, 456.092f}, 5, {460, 460}, 20, 170.559f,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480},
     {750, 620, 495, 375, 255}, {750, 620, 495, 375, 255}, {800, 650, 524, 414, 265},
     {750, 620, 495, 375, 255}, {800, 650, 524, 390, 265}},
    {Outfit::earring, "Earing Button.png", "Earing ", "_Penal.png", "Earing-", "_Use.png",
     {361.037f, 745.616f}, 10, {260, 130}, 20, 171.559f,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480},
     {750, 630, 515, 415, 300}, {750, 630, 515, 415, 300}, {780, 680, 580, 480, 380},
     {750, 630, 515, 415, 300}, {280, 780, 680, 580, 480}},
    {Outfit::necklace, "Neckless button.png", "neckless_panel_", ".png", "dressNeckless-", "_Use.png",
     {362.036f, 691.705f}, 4, {200, 220}, 20, 171.559f,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480},
     {730, 630, 530, 420, 300}, {730, 630, 530, 420, 300}, {780, 680, 580, 480, 380},
     {730, 630, 530, 420, 300}, {780, 780, 680, 580, 480}},
    {Outfit::bracelet, "Braclate Button.png", "Braclate ", "_Penal.png", "Braclate ", "_Use.png",
     {360.042f, 840.421f}, 7, {420, 900}, 25, 171.559f,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480},
     {730, 620, 500, 370, 260}, {730, 620, 500, 370, 260}, {790, 650, 518, 376, 248},
     {730, 620, 500, 370, 260}, {730, 620, 500, 370, 260}},
    {Outfit::shoe, "Shoe_Buttoon.png", "Shoe_panel_", ".png", "Shoe ", "_use.png",
     {435.914f, 101.674f}, 0, {360, 126}, 25, 171.559f,
     {780, 680, 580, 480, 380, 280, 780, 680, 580, 480},
     {745, 610, 485, 365, 250}, {725, 610, 485, 365, 260}, {760, 610, 500, 375, 250},
     {740, 610, 485, 365, 250}, {760, 610, 500, 375, 250}},
};
// clang-format on

inline const DressupLayout& layout(Outfit c) {
    for (const DressupLayout& row : kDressupLayout)
        if (row.c == c) return row;
    throw std::out_of_range("no layout row");
}

inline std::string thumbFile(Outfit c, int n) {
    return layout(c).thumbImage + std::to_string(n) + layout(c).thumbAfter;
}
inline std::string useFile(Outfit c, int n) {
    return layout(c).useImage + std::to_string(n) + layout(c).useAfter;
}

}  // namespace test
