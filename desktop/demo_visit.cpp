#include "desktop/demo_visit.h"

#include <algorithm>
#include <array>
#include <vector>

#include "desktop/spa_visit.h"

namespace desktop {

namespace {

// All stops of several parts, one after another.
template <std::size_t... N>
constexpr auto join(const std::array<VisitStop, N>&... parts) {
    std::array<VisitStop, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
    return all;
}

// The dress-up activity from the unlocked hub: the default outfit, then items of every category put
// on through the category buttons, both panel pages and the thumbnails; back to the hub at the end.
constexpr std::array<VisitStop, 5> dressupStops() {
    return {{
        {"dress-up", "tap 256 332\nwait 2.5\nshot 15-dressup.png"},
        {"dress-up, a new hair style",
         "tap 70 560\nwait 1.1\ntap 715 490\nwait 0.4\nshot 16-dressup-hair.png"},
        {"dress-up, a dress from the second page",
         "wait 0.7\ntap 70 820\nwait 1.1\ntap 726 171\nwait 0.9\ntap 715 620\nwait 1.1\n"
         "shot 17-dressup-dress.png"},
        {"dress-up, earrings, necklace and bracelets",
         "tap 70 690\nwait 1.1\ntap 715 415\nwait 1.1\ntap 70 430\nwait 1.1\ntap 715 530\nwait 1.1\n"
         "tap 70 300\nwait 1.1\ntap 726 171\nwait 0.9\ntap 715 500\nwait 1.1\n"
         "shot 18-dressup-jewels.png"},
        {"dress-up, shoes",
         "tap 70 170\nwait 1.1\ntap 715 485\nwait 0.6\nshot 19-dressup-shoes.png\n"
         "wait 0.5\nkey back\nwait 0.5"},
    }};
}

// The makeup activity from the hub: the default look, then items of every category put on through
// the tool bar's three pages, both pages of the item panel and its thumbnails; back to the hub.
constexpr std::array<VisitStop, 5> makeupStops() {
    return {{
        {"makeup", "tap 603 575\nwait 2.5\nshot 14-makeup.png"},
        {"makeup, lenses and lashes",
         "tap 150 190\nwait 0.9\ntap 715 695\nwait 0.8\ntap 380 230\nwait 0.9\ntap 715 810\nwait 0.4\n"
         "shot 14b-makeup-eyes.png"},
        {"makeup, eye shadow from the second page",
         "wait 0.4\ntap 650 200\nwait 0.9\ntap 725 375\nwait 0.9\ntap 715 810\nwait 0.4\n"
         "shot 14c-makeup-shadow.png"},
        {"makeup, hair, lips and blusher",
         "wait 0.4\ntap 735 310\nwait 0.2\ntap 150 180\nwait 0.9\ntap 715 925\nwait 0.8\n"
         "tap 380 230\nwait 0.9\ntap 715 695\nwait 0.8\ntap 650 200\nwait 0.9\ntap 715 465\nwait 0.4\n"
         "shot 14d-makeup-face.png"},
        {"makeup, earrings and necklace",
         "wait 0.4\ntap 735 310\nwait 0.2\ntap 170 230\nwait 0.9\ntap 715 810\nwait 0.8\n"
         "tap 620 200\nwait 0.9\ntap 715 580\nwait 2.5\nshot 14e-makeup-jewels.png\nkey back\nwait 0.5"},
    }};
}

// Canvas points of the buttons pressed on the way.
constexpr std::array kMenusSpa{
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
};

constexpr auto kGameVisit = join(kMenusSpa, makeupStops(), dressupStops());

constexpr std::array kEngineDemoVisit{
    VisitStop{"demo scene", "wait 1\nshot 01-demo.png"},
    VisitStop{"transition", "tap 384 512\nwait 0.4\nshot 02-transition.png"},
    VisitStop{"next demo scene", "wait 1\nshot 03-next-demo.png"},
};

}  // namespace

// The spa treatment comes last, from the hub the dress-up left for, and ends at the hub again.
std::span<const VisitStop> gameVisit() {
    static const std::vector<VisitStop> all = [] {
        std::vector<VisitStop> stops(kGameVisit.begin(), kGameVisit.end());
        const std::vector<VisitStop> spa = spaTreatmentStops();
        stops.insert(stops.end(), spa.begin(), spa.end());
        return stops;
    }();
    return all;
}
std::span<const VisitStop> engineDemoVisit() {
    return kEngineDemoVisit;
}

}  // namespace desktop
