/*
 * Holds the whole treatment as data: one row per step with its images, places, offsets, sounds and
 * follow-up, which the scene reads to build its nodes and the hint planner reads to draw its
 * drags. Step n is row n - 1, and other tables refer to steps by number (pulsesStep here, kInHand
 * and kPlateUnder in the scene), so inserting or moving a row means renumbering those too. Fields
 * a row leaves out keep the defaults of Step, and the named fields must follow the order in which
 * Step declares them. The constants above the table are values that several rows share.
 */
#include "game/activities/spa/spa_steps.h"

namespace spa {

namespace {

// The three shower steps, 2, 5 and 9, share this pair of images: the first lies on the panel, the
// second is in the hand. A different look for one of them needs its own name in that row.
constexpr const char* kShowerPanel = "Shower.png";
constexpr const char* kShowerUse = "Shower_use.png";
// Shared by the four towel steps, 3, 6, 10 and 15. The string has to match the image file exactly,
// odd spelling included: a name without a file gives a zero-size sprite and no failure, so the
// tool would just not be seen.
constexpr const char* kTowelPanel = "Towle penal.png";
constexpr const char* kTowelUse = "Towel Use.png";

// Far below the canvas, and used for the tool, its marker and its spray alike in steps 2, 5 and 9.
// The place where a shower waits before its first use is set separately, in the scene's kInHand
// table, where the shower tools start at y -5000.
constexpr Spot kShowerPark{414.949f, -2000};
// Serves the four towels and also both removers, steps 11 and 12, with their markers. The tweezers
// of step 13 spell out a slightly different place, x 660.537, so they do not follow a change made
// here.
constexpr Spot kTowelPark{665.537f, -2000};
// For the creams of steps 1 and 4. Neither row gives a markerPark. Step 4's applier first waits at
// x 364.032 in kInHand, so its starting place and its parking place differ.
constexpr Spot kCreamPark{154.377f, -2000};
// The only parking place given in points, for the slices of steps 7 and 8: spot() returns it
// unchanged instead of passing it through canvas(). It lies up and to the right, whereas the other
// tools park below the screen.
constexpr Spot kSlicePark = points(2000, 2000);

// The shower head sprays down and to the left of the hand; the drops it grows lie under its head.
constexpr eng::Vec2 kShowerHead{-65, 15};
// Offset of the spray effect from the finger while the shower moves, separate from the working end
// above. With the finger at (400, 600) the spray belongs at (385, 620) and the marker at (335,
// 615). The pick-up offsets are set per row and differ from these. The hint planner takes
// moveMarker back off its path in steps 2 and 5, so a new kShowerHead moves the hinted drag as
// well; step 9's hint goes from drop to drop without it.
constexpr eng::Vec2 kShowerSpray{-15, 20};

// For the towels of steps 3, 6 and 10. Step 13 repeats the same four values in its own row, so a
// change here does not reach the tweezers.
constexpr UpFinish kUpTowel{"nice1.mp3", true, true, 0.8f};
// Differs from kUpTowel only in its last value, 0 instead of 0.8. The last towel, step 15, uses
// this one, as do the removers of steps 11 and 12.
constexpr UpFinish kUpNice{"nice1.mp3", true, true, 0};
// For the showers of steps 5 and 9 only. Step 2 has its own entry, which differs in the third
// value, and step 14 writes out the same values as here, so check both rows when changing this.
constexpr UpFinish kUpShower{"cool.mp3", false, true, 0};

}  // namespace

// clang-format off
const std::array<Step, kSteps> kTreatment{{
    // 1: the first cream
    {.family = Family::Cream, .panelImage = "Face Mask Cream .png", .useImage = "Cream Applier.png",
     .marker = true, .spray = false, .target = Target::FaceMask, .page = 1,
     .panelAt = {140.377f, 230.417f}, .panelScale = 1, .home = {140.377f, 230.417f},
     .park = kCreamPark, .markerScale = 0.7f, .markerZ = kOverAll,
     .pickMarker = eng::Vec2{0, 0}, .pickStopsPulse = false, .pickRearmsLoop = false,
     .finishSound = "ohwow.mp3", .celebrates = true, .pulsesStep = 2, .touchPause = 1,
     .up = {"ohwow.mp3", true, false, 0}},
    // 2: shower, washing the first cream off
    {.family = Family::Shower, .panelImage = kShowerPanel, .useImage = kShowerUse,
     .marker = true, .spray = true, .target = Target::FaceMask, .page = 1,
     .panelAt = {370.949f, 250.497f}, .panelScale = 1, .home = {370.949f, 250.497f},
     .park = kShowerPark, .markerPark = kShowerPark, .sprayPark = kShowerPark, .markerScale = 0.6f,
     .pickMarker = eng::Vec2{-65, 70}, .pickSpray = eng::Vec2{-60, 0},
     .moveMarker = kShowerHead, .moveSpray = kShowerSpray,
     .finishSound = "cool.mp3", .celebrates = true, .pulsesStep = 3, .touchPause = 1,
     .up = {"cool.mp3", false, false, 0}},
    // 3: towel
    {.family = Family::Towel, .panelImage = kTowelPanel, .useImage = kTowelUse,
     .marker = false, .spray = false, .target = Target::None, .page = 1,
     .panelAt = {650.537f, 195.52f}, .panelScale = 1, .home = {650.537f, 195.52f},
     .park = kTowelPark,
     .finishSound = "nice1.mp3", .celebrates = true, .pulsesStep = 0, .touchPause = 1,
     .up = kUpTowel},
    // 4: the second cream
    {.family = Family::Cream, .panelImage = "Cream 2.png", .useImage = "Cream 2 Applier.png",
     .marker = true, .spray = false, .target = Target::FaceMask2, .page = 2,
     .panelAt = afterWidth(154, 230.549f), .panelScale = 0.9f, .home = afterWidth(154, 230.549f),
     .park = kCreamPark, .markerScale = 0.8f, .upMarkerDrop = 200,
     .finishSound = "ohwow.mp3", .celebrates = true, .pulsesStep = 5, .touchPause = 1,
     .up = {nullptr, false, true, 0}},
    // 5: shower, washing the second cream off
    {.family = Family::Shower, .panelImage = kShowerPanel, .useImage = kShowerUse,
     .marker = true, .spray = true, .target = Target::FaceMask2, .page = 2,
     .panelAt = afterWidth(370, 250.549f), .panelScale = 1, .home = afterWidth(370, 250.549f),
     .park = kShowerPark, .markerPark = kShowerPark, .sprayPark = kShowerPark, .markerScale = 0.6f,
     .pickMarker = eng::Vec2{-65, 70}, .pickSpray = eng::Vec2{-60, 60},
     .moveMarker = kShowerHead, .moveSpray = kShowerSpray,
     .finishSound = "cool.mp3", .celebrates = true, .pulsesStep = 6, .touchPause = 1,
     .up = kUpShower},
    // 6: towel
    {.family = Family::Towel, .panelImage = kTowelPanel, .useImage = kTowelUse,
     .marker = false, .spray = false, .target = Target::None, .page = 2,
     .panelAt = afterWidth(650, 195.549f), .panelScale = 1, .home = afterWidth(650, 195.549f),
     .park = kTowelPark,
     .finishSound = "nice1.mp3", .celebrates = true, .pulsesStep = 0, .touchPause = 1,
     .up = kUpTowel},
    // 7: left cucumber slice
    {.family = Family::Cucumber, .panelImage = "Cuce 1 Plate.png", .useImage = "LEft Cuce Use.png",
     .marker = false, .spray = false, .target = Target::EyeLeft, .page = 3,
     .panelAt = {1646, 230.417f}, .panelScale = 0.8f, .home = {1646, 230.417f},
     .park = kSlicePark, .useZ = kOverPanel,
     .finishSound = nullptr, .celebrates = false, .pulsesStep = 8, .touchPause = 1,
     .up = {}, .liftOnlyHides = true, .restSeconds = 1, .restTimer = "cucumber_method"},
    // 8: right cucumber slice
    {.family = Family::Cucumber, .panelImage = "Cuce 2 Plate.png", .useImage = "Right Cuce Use.png",
     .marker = false, .spray = false, .target = Target::EyeRight, .page = 3,
     .panelAt = {1721, 230.417f}, .panelScale = 0.8f, .home = {1721, 230.417f},
     .park = kSlicePark, .useZ = kOverPanel,
     .finishSound = "cool.mp3", .celebrates = true, .pulsesStep = 0, .touchPause = 1,
     .up = {}, .liftOnlyHides = true,
     .restSeconds = 2, .restTimer = "cucumber_method2", .takesSlicesOff = true},
    // 9: shower on the bare face
    {.family = Family::Shower, .panelImage = kShowerPanel, .useImage = kShowerUse,
     .marker = true, .spray = true, .toolGrowsDrops = true, .target = Target::None, .page = 3,
     .panelAt = {1906, 250.549f}, .panelScale = 1, .home = {1906, 250.549f},
     .park = kShowerPark, .markerPark = kShowerPark, .sprayPark = kShowerPark, .markerScale = 0.6f,
     .pickMarker = eng::Vec2{-65, 70}, .pickSpray = eng::Vec2{-60, 60},
     .moveMarker = kShowerHead, .moveSpray = kShowerSpray,
     .finishSound = "cool.mp3", .celebrates = true, .pulsesStep = 10, .touchPause = 1,
     .up = kUpShower},
    // 10: towel
    {.family = Family::Towel, .panelImage = kTowelPanel, .useImage = kTowelUse,
     .marker = false, .spray = false, .target = Target::None, .page = 3,
     .panelAt = {2186, 185.549f}, .panelScale = 1, .home = {2186, 185.549f},
     .park = kTowelPark,
     .finishSound = "nice1.mp3", .celebrates = true, .pulsesStep = 0, .touchPause = 0.8f,
     .up = kUpTowel},
    // 11: pimple remover
    {.family = Family::Remover, .panelImage = "Pimple Remover Penal.png", .useImage = "Pimple Remover_Use.png",
     .marker = true, .spray = false, .target = Target::Pimples, .page = 4,
     .panelAt = {2458, 200.549f}, .panelScale = 1, .home = {2458, 200},
     .park = kTowelPark, .markerPark = kTowelPark, .markerScale = 0.8f,
     .moveMarker = {-110, 15},
     .finishSound = "ohwow.mp3", .celebrates = true, .pulsesStep = 0, .touchPause = 1,
     .up = kUpNice, .liftRearmsLoop = false},
    // 12: mark remover
    {.family = Family::Remover, .panelImage = "Pimple Dot remover.png", .useImage = "Pimple Dot remover.png",
     .marker = true, .spray = false, .target = Target::Marks, .page = 4,
     .panelAt = {2718, 180.549f}, .panelScale = 0.9f, .home = {2718, 177.549f},
     .park = kTowelPark, .markerPark = kTowelPark, .useScale = 0.9f, .markerScale = 0.9f,
     .moveMarker = {-102, 7},
     .finishSound = "ohwow.mp3", .celebrates = true, .pulsesStep = 13, .touchPause = 1,
     .up = kUpNice, .liftRearmsLoop = false},
    // 13: tweezers
    {.family = Family::Tweezers, .panelImage = "Twizzer.png", .useImage = "Twizzer_use.png",
     .marker = true, .spray = false, .target = Target::None, .page = 4,
     .panelAt = {2969, 177.549f}, .panelScale = 1, .home = {2969, 177.549f},
     .park = {660.537f, -2000}, .markerPark = Spot{660.537f, -2000}, .markerScale = 0.8f,
     .moveMarker = {-90, 10},
     .finishSound = "ohwow.mp3", .celebrates = false, .pulsesStep = 14, .touchPause = 1,
     .up = {"nice1.mp3", true, true, 0.8f}, .liftRearmsLoop = false},
    // 14: steamer
    {.family = Family::Steamer, .panelImage = "Stemer.png", .useImage = "Stemer.png",
     .marker = false, .spray = false, .target = Target::None, .page = 5,
     .panelAt = {3272, 258.417f}, .panelScale = 1, .home = {3272, 258.417f},
     .park = {190.949f, -2000}, .sprayPark = Spot{170.949f, -2000},
     .moveSpray = {0, -10},
     .finishSound = "ohwow.mp3", .celebrates = false, .pulsesStep = 15, .touchPause = 0,
     .up = {"cool.mp3", false, true, 0}, .faceStays = true},
    // 15: last towel
    {.family = Family::Towel, .panelImage = kTowelPanel, .useImage = kTowelUse,
     .marker = false, .spray = false, .target = Target::None, .page = 5,
     .panelAt = {3722, 195.52f}, .panelScale = 1, .home = {3722, 195.52f},
     .park = kTowelPark,
     .finishSound = "nice1.mp3", .celebrates = true, .pulsesStep = 0, .touchPause = 0.8f,
     .up = kUpNice},
}};
// clang-format on

}  // namespace spa
