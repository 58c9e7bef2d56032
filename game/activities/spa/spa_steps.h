#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/geometry.h"

// The face treatment as data: fifteen steps, one tool each, in the order a child plays them.
namespace spa {

inline constexpr int kSteps = 15;
inline constexpr int kFinished = 16;  // tool_needto_use once the treatment is done
inline constexpr int kNoTool = 500;   // tool_using with no tool in hand
inline constexpr std::uint8_t kOpaque = 255;
inline constexpr int kOverAll = 500;    // z of a tool in hand: over the face and the tool panel
inline constexpr int kOverPanel = 101;  // z of a slice in hand: just over the tool panel (100)

// How a tool works on the face; each family's rule is written once (spa_tool_families.cpp).
enum class Family { Cream, Shower, Towel, Cucumber, Remover, Tweezers, Steamer };

// What a step's tool works on besides the drops and hairs its family always uses.
enum class Target { None, FaceMask, FaceMask2, EyeLeft, EyeRight, Pimples, Marks };

// A point as the screen gives it: canvas units (placed on the stored visible size), plain points, or
// X in points counted from the stored visible width (the second page of the tool panel) with Y in
// canvas units.
struct Spot {
    enum Kind { Canvas, Points, AfterWidth };
    float x = 0, y = 0;
    Kind kind = Canvas;
};

constexpr Spot points(float x, float y) {
    return {x, y, Spot::Points};
}
constexpr Spot afterWidth(float x, float y) {
    return {x, y, Spot::AfterWidth};
}

// What a touch-up that finds the step done does.
struct UpFinish {
    const char* sound = nullptr;  // played after stopping all effects when stopsFirst
    bool stopsFirst = false;
    bool advances = true;  // steps 1 and 2 only ever finish on a move
    float pause = 0;       // touch pause in seconds; 0: none
};

struct Step {
    Family family;
    const char* panelImage;
    const char* useImage;
    bool marker;                  // the tool has a hidden hit marker
    bool spray;                   // the tool has a shower spray
    bool toolGrowsDrops = false;  // the shower image itself grows the drops, not its marker
    Target target;
    int page;  // panel page the tool lies on; a page turn follows the last step of a page
    Spot panelAt;
    float panelScale;
    Spot home;  // of the panel tool when the tool is put down
    Spot park;  // of the tool in hand
    // Of the marker: the tool's parked position when absent; of the spray, or of the steam.
    std::optional<Spot> markerPark{};
    std::optional<Spot> sprayPark{};
    // The tool in hand and its marker, whose box is the tool's working tip: scale and z.
    float useScale = 1;
    int useZ = kOverAll;
    float markerScale = 1;
    int markerZ = 0;
    float upMarkerDrop = 0;  // points below the parked tool for the marker put down on touch-up
    // At pick-up, offsets in points from the tool in hand; absent: not moved.
    std::optional<eng::Vec2> pickMarker{};
    std::optional<eng::Vec2> pickSpray{};
    // At pick-up the panel tool stops breathing and the tool's loop sound may start afresh; the first
    // tool, picked up before anything breathed or played, does neither.
    bool pickStopsPulse = true;
    bool pickRearmsLoop = true;
    // While dragging, offsets in points from the tool in hand.
    eng::Vec2 moveMarker{};
    eng::Vec2 moveSpray{};
    // Finished while dragging.
    const char* finishSound;
    bool celebrates;
    int pulsesStep;    // step whose panel tool starts its hint pulse; 0: none
    float touchPause;  // seconds until touch comes back; 0: no pause
    UpFinish up;       // finished on touch-up
    // At the lift: the tool plays a loop sound, so its loop may start again at the next pick-up (the
    // removers and the tweezers play none and leave the loop's state alone).
    bool liftRearmsLoop = true;
    // The lift only hides the tool, which stays the tool in hand with nothing finished: a slice, whose
    // timer on its eye finishes the step.
    bool liftOnlyHides = false;
    // The queen keeps the face the tool gave her when it goes back: the steam leaves her eyes as they were.
    bool faceStays = false;
    // A cucumber slice rests on its eye this long before its timer (named here) hands on; finishSound,
    // celebrates and pulsesStep then say what the timer adds.
    float restSeconds = 0;
    const char* restTimer = nullptr;
    bool takesSlicesOff = false;  // the last slice's timer takes both slices off the face
};

// Step s is kTreatment[s - 1].
extern const std::array<Step, kSteps> kTreatment;

inline const Step& step(int s) {
    return kTreatment[static_cast<std::size_t>(s - 1)];
}

// The next step's tool lies on another page of the panel.
inline bool turnsPage(int s) {
    return s < kSteps && step(s + 1).page != step(s).page;
}

}  // namespace spa
