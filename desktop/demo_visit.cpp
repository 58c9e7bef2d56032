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
        {"dress-up", "tap 256 332\nwait 2.5\nshot 50-dressup.png"},
        {"dress-up, a new hair style",
         "tap 70 560\nwait 1.1\ntap 715 490\nwait 0.4\nshot 51-dressup-hair.png"},
        {"dress-up, a dress from the second page",
         "wait 0.7\ntap 70 820\nwait 1.1\ntap 726 171\nwait 0.9\ntap 715 620\nwait 1.1\n"
         "shot 52-dressup-dress.png"},
        {"dress-up, earrings, necklace and bracelets",
         "tap 70 690\nwait 1.1\ntap 715 415\nwait 1.1\ntap 70 430\nwait 1.1\ntap 715 530\nwait 1.1\n"
         "tap 70 300\nwait 1.1\ntap 726 171\nwait 0.9\ntap 715 500\nwait 1.1\n"
         "shot 53-dressup-jewels.png"},
        {"dress-up, shoes",
         "tap 70 170\nwait 1.1\ntap 715 485\nwait 0.6\nshot 54-dressup-shoes.png\n"
         "wait 0.5\nkey back\nwait 0.5"},
    }};
}

// The makeup activity from the hub: the default look, then items of every category put on through
// the tool bar's three pages, both pages of the item panel and its thumbnails; back to the hub.
constexpr std::array<VisitStop, 5> makeupStops() {
    return {{
        {"makeup", "tap 603 575\nwait 2.5\nshot 30-makeup.png"},
        {"makeup, lenses and lashes",
         "tap 150 190\nwait 0.9\ntap 715 695\nwait 0.8\ntap 380 230\nwait 0.9\ntap 715 810\nwait 0.4\n"
         "shot 31-makeup-eyes.png"},
        {"makeup, eye shadow from the second page",
         "wait 0.4\ntap 650 200\nwait 0.9\ntap 725 375\nwait 0.9\ntap 715 810\nwait 0.4\n"
         "shot 32-makeup-shadow.png"},
        {"makeup, hair, lips and blusher",
         "wait 0.4\ntap 735 310\nwait 0.2\ntap 150 180\nwait 0.9\ntap 715 925\nwait 0.8\n"
         "tap 380 230\nwait 0.9\ntap 715 695\nwait 0.8\ntap 650 200\nwait 0.9\ntap 715 465\nwait 0.4\n"
         "shot 33-makeup-face.png"},
        {"makeup, earrings and necklace",
         "wait 0.4\ntap 735 310\nwait 0.2\ntap 170 230\nwait 0.9\ntap 715 810\nwait 0.8\n"
         "tap 620 200\nwait 0.9\ntap 715 580\nwait 2.5\nshot 34-makeup-jewels.png\nkey back\nwait 0.5"},
    }};
}

// Canvas points of the buttons pressed on the way: the main menu, its language popup and a choice
// (button 4), the hub still locked.
constexpr std::array kMenus{
    VisitStop{"loading", "wait 2\nshot 01-loading.png"},
    VisitStop{"main menu", "wait 10\nshot 02-main-menu.png"},
    VisitStop{"language popup", "tap 80 170\nwait 2.5\nshot 03-language-popup.png"},
    VisitStop{"main menu in the language chosen", "tap 180 570\nwait 1.5\nshot 04-main-menu-language-4.png"},
    VisitStop{"hub moving in", "tap 384 200\nwait 0.5\nshot 05-hub-moving-in.png\nwait 0.6"},
    VisitStop{"hub, dress-up locked", "wait 0.5\nshot 06-hub-locked.png"},
};

// The locked dress-up entry asks for a rating, and the rate button unlocks it for good.
constexpr std::array kUnlock{
    VisitStop{"rate-us popup", "tap 256 400\nwait 1.5\nshot 40-rate-us-popup.png"},
    VisitStop{"hub, dress-up unlocked", "tap 293 391\nwait 1\nshot 41-hub-unlocked.png"},
};

// Nothing in the game opens the description page: the visit opens it itself, then takes its home
// button back to the main menu.
constexpr std::array kDescription{
    VisitStop{"description page", "wait 1\nshot 60-description.png", "description"},
    VisitStop{"home from the description page", "tap 75 940\nwait 1.5\nshot 61-main-menu-again.png"},
};

constexpr auto kAfterSpa = join(makeupStops(), kUnlock, dressupStops(), kDescription);

constexpr std::array kEngineDemoVisit{
    VisitStop{"demo scene", "wait 1\nshot 01-demo.png"},
    VisitStop{"transition", "tap 384 512\nwait 0.4\nshot 02-transition.png"},
    VisitStop{"next demo scene", "wait 1\nshot 03-next-demo.png"},
};

}  // namespace

// The menus, the whole spa treatment (back to the hub through its settings panel), makeup, the
// unlock, dress-up and the description page.
std::span<const VisitStop> gameVisit() {
    static const std::vector<VisitStop> all = [] {
        std::vector<VisitStop> stops(kMenus.begin(), kMenus.end());
        const std::vector<VisitStop> spa = spaTreatmentStops();
        stops.insert(stops.end(), spa.begin(), spa.end());
        stops.insert(stops.end(), kAfterSpa.begin(), kAfterSpa.end());
        return stops;
    }();
    return all;
}
std::span<const VisitStop> engineDemoVisit() {
    return kEngineDemoVisit;
}

}  // namespace desktop
