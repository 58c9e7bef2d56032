#include "desktop/demo_visit.h"

#include <array>

namespace desktop {

namespace {

// Canvas points of the buttons pressed on the way.
constexpr std::array kGameVisit{
    VisitStop{"loading", "wait 2\nshot 01-loading.png"},
    VisitStop{"main menu", "wait 10\nshot 02-main-menu.png"},
    VisitStop{"language popup", "tap 80 170\nwait 2.5\nshot 03-language-popup.png\ntap 670 830\nwait 1"},
    VisitStop{"hub, dress-up locked", "tap 384 200\nwait 2\nshot 04-hub-locked.png"},
    VisitStop{"rate-us popup", "tap 256 400\nwait 1.5\nshot 05-rate-us-popup.png"},
    VisitStop{"hub, dress-up unlocked", "tap 293 391\nwait 1\nshot 06-hub-unlocked.png"},
    VisitStop{"back to the main menu", "key back\nwait 2\nshot 07-back-to-menu.png"},
    VisitStop{"hub moving in", "tap 384 200\nwait 0.5\nshot 08-hub-moving-in.png\nwait 1.5"},
    VisitStop{"spa button's ring", "tap 256 831\nwait 0.4\nshot 09-hub-ring.png"},
    VisitStop{"wipe into the spa", "wait 1.1\nshot 10-wipe-into-spa.png"},
    VisitStop{"spa", "wait 1.5\nshot 11-spa.png"},
    VisitStop{"spa settings panel", "tap 60 960\nwait 1.5\nshot 12-spa-settings.png"},
    VisitStop{"page turn back to the hub", "tap 180 960\nwait 1.5\nshot 13-page-turn-to-hub.png\nwait 2"},
    VisitStop{"makeup", "tap 603 575\nwait 2.5\nshot 14-makeup.png\nkey back\nwait 0.5"},
    VisitStop{"dress-up", "tap 256 332\nwait 2.5\nshot 15-dressup.png\nkey back\nwait 0.5"},
};

constexpr std::array kEngineDemoVisit{
    VisitStop{"demo scene", "wait 1\nshot 01-demo.png"},
    VisitStop{"transition", "tap 384 512\nwait 0.4\nshot 02-transition.png"},
    VisitStop{"next demo scene", "wait 1\nshot 03-next-demo.png"},
};

}  // namespace

std::span<const VisitStop> gameVisit() {
    return kGameVisit;
}
std::span<const VisitStop> engineDemoVisit() {
    return kEngineDemoVisit;
}

}  // namespace desktop
