#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace desktop {

// The screens `--screen NAME` can open in place of the loading screen, for trying one screen at once
// (the description page is reachable no other way).
std::unique_ptr<eng::Scene> createFirstScreen(const std::string& name);
bool isFirstScreen(const std::string& name);
// Class names of the screens a player reaches by playing, in the order of the game: all but the
// description page.
std::vector<std::string> playedScreenClasses();
// "loading, menu, …" for messages and --help.
std::string firstScreenNames();

}  // namespace desktop
