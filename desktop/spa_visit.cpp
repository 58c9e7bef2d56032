#include "desktop/spa_visit.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace desktop {

namespace {

struct Point {
    float x, y;
};

// One step as a child plays it: the finger goes down on the breathing tool, over each point in turn,
// then keeps rubbing a little at the last one for `rub` seconds; lifted, it waits for the reward.
struct SpaStroke {
    Point tool;  // where the tool lies on the panel, on the screen
    std::vector<Point> over;
    double rub;
    double wait;
    const char* shot;      // after the step, once the reward is under way; null: none
    int midShotAfterRubs;  // a screenshot with the tool in hand after this many rubs; 0: none
    const char* midShot;
};

// Where the working end of each tool has to go, as finger points: the drops under the towel and the
// showers, the pimples and marks under the removers' tips, the hairs under the tweezers' tips. Constant
// tables, so the visit can be asked for during the program's start-up, before other globals exist.
constexpr Point kDrops[] = {{318, 808}, {384, 805}, {455, 814}, {377, 727}, {381, 631},
                            {299, 633}, {270, 565}, {330, 509}, {464, 537}, {506, 605}};
constexpr Point kPimples[] = {{476, 735}, {560, 737}, {390, 534}, {593, 559}, {497, 576}, {576, 471}};
constexpr Point kMarks[] = {{468, 743}, {552, 745}, {382, 542}, {585, 567}, {489, 584}, {568, 479}};
constexpr Point kHairs[] = {{384, 712}, {421, 702}, {383, 711}, {567, 709}, {532, 700}, {588, 705}};
constexpr Point kBelowTheFace{384, 300};
constexpr Point kOnTheMask{389, 651};
constexpr Point kShowerOnTheMask{454, 636};  // the shower's head is up and to the left of the hand

std::vector<Point> then(std::span<const Point> points, Point last) {
    std::vector<Point> all(points.begin(), points.end());
    all.push_back(last);
    return all;
}

// On each page the panel has turned by one screen width: tools are given where they show.
const std::vector<SpaStroke>& strokes() {
    static const std::vector<SpaStroke> all = {
        // 1: the first cream
        {{140, 240}, {kOnTheMask}, 2.2, 2.1, "20-spa-1-cream.png", 0, nullptr},
        // 2: the shower washes it off
        {{371, 260}, {kShowerOnTheMask}, 1.9, 2.1, "22-spa-2-washed.png", 50, "21-spa-2-mid-wash.png"},
        // 3: the towel
        {{650, 205}, then(kDrops, kBelowTheFace), 1.0, 2.1, nullptr, 0, nullptr},
        // 4: the second cream
        {{154, 240}, {kOnTheMask}, 2.2, 2.1, nullptr, 0, nullptr},
        // 5: washed off
        {{370, 260}, {kShowerOnTheMask}, 1.9, 2.1, nullptr, 0, nullptr},
        // 6: the towel
        {{650, 205}, then(kDrops, kBelowTheFace), 1.0, 2.1, nullptr, 0, nullptr},
        // 7: the left slice
        {{110, 240}, {{290, 648}}, 0, 2.1, "23-spa-7-left-slice.png", 0, nullptr},
        // 8: the right slice
        {{185, 240}, {{481, 652}}, 0, 3.0, nullptr, 0, nullptr},
        // 9: the shower
        {{370, 260}, then(kDrops, kBelowTheFace), 0.5, 2.1, nullptr, 15, "23b-spa-9-mid-shower.png"},
        // 10: the towel
        {{650, 195}, then(kDrops, kBelowTheFace), 1.0, 2.1, nullptr, 0, nullptr},
        // 11: the pimple remover
        {{154, 210}, then(kPimples, kBelowTheFace), 1.5, 2.1, "24-spa-11-pimples-gone.png", 0, nullptr},
        // 12: the mark remover
        {{414, 190}, then(kMarks, kBelowTheFace), 1.5, 2.1, nullptr, 0, nullptr},
        // 13: the tweezers
        {{665, 187}, {std::begin(kHairs), std::end(kHairs)}, 0.5, 2.1, nullptr, 0, nullptr},
        // 14: the steamer, shot at its dearest frames (the most drop growths running)
        {{200, 268}, {kBelowTheFace}, 4.0, 2.1, nullptr, 200, "24b-spa-14-mid-steam.png"},
        // 15: the last towel
        {{650, 205}, then(kDrops, kBelowTheFace), 1.0, 2.1, "25-spa-15-done.png", 0, nullptr},
    };
    return all;
}

constexpr const char* kBackToTheHub = "26-spa-page-turn-to-hub.png";
constexpr double kShotAfter = 0.4;  // the reward's stars are swirling in

// What each screenshot shows.
std::string screenOf(const std::string& shot) {
    static const std::pair<const char*, const char*> kScreens[] = {
        {"20-spa-1-cream.png", "spa, the first cream on"},
        {"21-spa-2-mid-wash.png", "spa, washing the cream off with the shower in hand"},
        {"22-spa-2-washed.png", "spa, washed: the dirt gone, the face wet"},
        {"23-spa-7-left-slice.png", "spa, dried, the second cream, a cucumber slice on the left eye"},
        {"23b-spa-9-mid-shower.png", "spa, the slices off, the third shower in hand"},
        {"24-spa-11-pimples-gone.png", "spa, the slices off, showered and dried, the pimples gone"},
        {"24b-spa-14-mid-steam.png", "spa, steaming: the drops growing on the face"},
        {"25-spa-15-done.png", "spa, marks and stray hairs gone, steamed and dried: the panel folds out"},
        {kBackToTheHub, "spa, the settings panel's menu button turns the page to the hub"},
    };
    for (const auto& [file, screen] : kScreens)
        if (shot == file) return screen;
    return "spa";
}

// A coordinate as "%.2f" writes it, without printf's cost over the thousands of moves the visit is made
// of (built whole at every start): a float's hundredfold is exact in a double, so rounding it to the
// nearest, ties to even as printf does, gives printf's two decimals.
void coordinate(std::string& out, float value) {
    const auto hundredths =
        static_cast<long long>(std::fabs(std::nearbyint(static_cast<double>(value) * 100)));
    if (std::signbit(value)) out += '-';
    out += std::to_string(hundredths / 100);
    out += '.';
    out += static_cast<char>('0' + hundredths / 10 % 10);
    out += static_cast<char>('0' + hundredths % 10);
}

void line(std::string& out, const char* verb, Point p) {
    out += verb;
    out += ' ';
    coordinate(out, p.x);
    out += ' ';
    coordinate(out, p.y);
    out += '\n';
}

void wait(std::string& out, double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "wait %.2f\n", seconds);
    out += text;
}

void shot(std::string& out, const char* file) {
    out += "shot ";
    out += file;
    out += "\n";
}

// Moves of at most 8 canvas units, as a finger sliding over the screen gives them.
void slide(std::string& out, Point& finger, Point to) {
    const float dx = to.x - finger.x, dy = to.y - finger.y;
    const int moves = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / 8)));
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        line(out, "move", {finger.x + dx * t, finger.y + dy * t});
    }
    finger = to;
}

std::string script(const SpaStroke& s) {
    std::string out;
    Point finger = s.tool;
    line(out, "down", finger);
    for (const Point& p : s.over) {
        slide(out, finger, p);
        // A moment over each point, as a child's hand lingers.
        for (int i = 0; i < 6; ++i) line(out, "move", {finger.x + ((i % 2) ? 3.0f : -3.0f), finger.y});
    }
    const int rubs = static_cast<int>(std::lround(s.rub * 60));
    for (int i = 0; i < rubs; ++i) {
        line(out, "move", {finger.x + ((i % 2) ? 3.0f : -3.0f), finger.y});
        if (s.midShot && i + 1 == s.midShotAfterRubs) shot(out, s.midShot);
    }
    line(out, "up", finger);
    if (s.shot) {
        wait(out, kShotAfter);
        shot(out, s.shot);
        wait(out, s.wait - kShotAfter);
    } else {
        wait(out, s.wait);
    }
    return out;
}

}  // namespace

std::string spaStepScript(int step) {
    return script(strokes().at(static_cast<std::size_t>(step - 1)));
}

// One stop per screenshot, as every row of the visit has: the whole treatment is cut after each shot.
std::vector<VisitStop> spaTreatmentStops() {
    struct Piece {
        std::string screen;
        std::string script;
    };
    // The scripts live as long as the program; the stops point into them.
    static const std::vector<Piece> pieces = [] {
        std::string all = "tap 256 831\nwait 2.5\n";
        for (const SpaStroke& s : strokes()) all += script(s);
        all += "tap 180 960\n";
        wait(all, 1.5);
        shot(all, kBackToTheHub);
        wait(all, 2);
        std::vector<Piece> cut;
        std::string part;
        std::size_t from = 0;
        for (std::size_t end; (end = all.find('\n', from)) != std::string::npos; from = end + 1) {
            const std::string text = all.substr(from, end - from);
            part += text;
            part += '\n';
            if (text.rfind("shot ", 0) != 0) continue;
            cut.push_back({screenOf(text.substr(5)), part});
            part.clear();
        }
        cut.back().script += part;
        return cut;
    }();
    std::vector<VisitStop> stops;
    for (const Piece& p : pieces) stops.push_back({p.screen.c_str(), p.script.c_str()});
    return stops;
}

}  // namespace desktop
