#pragma once

// What the window tests share: waiting for what the game does on a virtual X server, reading the X
// tools' answers and the game's trace, and finding its window.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"

namespace desktoptest {

// Waits (without judging how long it took) until the condition holds or `tenths` tenths of a second
// have passed; a last look then gives the answer.
bool eventually(const std::function<bool()>& condition, int tenths = 300);

// What a shell command writes on its standard output.
std::string output(const std::string& command);

// The trace's lines holding the text, and the first of them (empty when none does).
std::vector<std::string> traceLines(const std::filesystem::path& trace, const std::string& text);
std::string traceLine(const std::filesystem::path& trace, const std::string& text);

// The id of the game's visible window on the display, empty when none appeared while the program ran.
std::string findWindow(const std::string& display, const childprocess::Background& game);

// The X id of a message box of the game on the display (titled like the game's window, but without its
// class), empty when there is none.
std::string messageBox(const std::string& display);

// A window's place and size as the X server gives them.
struct WindowGeometry {
    int x = -1, y = -1, width = 0, height = 0;
    bool operator==(const WindowGeometry&) const = default;
};
std::ostream& operator<<(std::ostream& os, const WindowGeometry& g);
WindowGeometry windowGeometry(const std::string& display, const std::string& window);

}  // namespace desktoptest
