#pragma once

#include <memory>
#include <string>

namespace eng {
class Scene;
}

namespace desktop {

// The screens `--screen NAME` can open in place of the loading screen, for trying one screen at once
// (the description page is reachable no other way).
std::unique_ptr<eng::Scene> createFirstScreen(const std::string& name);
bool isFirstScreen(const std::string& name);
// "loading, menu, …" for messages and --help.
std::string firstScreenNames();

}  // namespace desktop
