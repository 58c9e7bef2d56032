/*
 * Polls a running game from outside: shell commands question the X server and the trace file is
 * read afresh on each call, so a condition passed to eventually sees new state at each look. A
 * command that fails gives empty text, which the parsers turn into an empty id or a default
 * geometry.
 */
#include "window_checks.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "run_program.h"

namespace desktoptest {

bool eventually(const std::function<bool()>& condition, int tenths) {
    // The condition runs up to tenths + 1 times, so one that clicks or takes a screenshot repeats
    // that; its own running time adds to the 30 s of the default 300.
    for (int i = 0; i < tenths; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

std::string output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        // A line longer than 255 characters arrives in pieces and is joined again in out.
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

std::vector<std::string> traceLines(const std::filesystem::path& trace, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& l : lines(readFile(trace)))
        if (l.find(text) != std::string::npos) found.push_back(l);
    return found;
}

std::string traceLine(const std::filesystem::path& trace, const std::string& text) {
    const auto found = traceLines(trace, text);
    return found.empty() ? std::string() : found.front();
}

std::string findWindow(const std::string& display, const childprocess::Background& game) {
    std::string window;
    // The result is dropped because a game that has exited also ends the wait, with window still
    // empty.
    eventually([&] {
        // Extraction stops at whitespace, so of several ids the first is kept.
        std::istringstream(
            output("DISPLAY=" + display + " xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null")) >>
            window;
        return !window.empty() || !game.running();
    });
    return window;
}

std::string messageBox(const std::string& display) {
    for (const std::string& l : lines(output("DISPLAY=" + display + " xwininfo -root -tree")))
        if (l.find("\"Quillora\": ()") != std::string::npos) {
            std::istringstream words(l);
            std::string id;
            words >> id;
            return id;
        }
    return {};
}

std::ostream& operator<<(std::ostream& os, const WindowGeometry& g) {
    return os << g.width << "x" << g.height << " at " << g.x << "," << g.y;
}

WindowGeometry windowGeometry(const std::string& display, const std::string& window) {
    WindowGeometry g;
    for (const std::string& l :
         lines(output("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + window))) {
        // rfind from position 0 matches only a prefix: "WIDTH=1200" gives 1200.
        if (l.rfind("X=", 0) == 0) g.x = std::stoi(l.substr(2));
        if (l.rfind("Y=", 0) == 0) g.y = std::stoi(l.substr(2));
        if (l.rfind("WIDTH=", 0) == 0) g.width = std::stoi(l.substr(6));
        if (l.rfind("HEIGHT=", 0) == 0) g.height = std::stoi(l.substr(7));
    }
    return g;
}

}  // namespace desktoptest
