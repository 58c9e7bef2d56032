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
