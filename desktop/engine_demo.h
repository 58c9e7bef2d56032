#pragma once

#include <memory>

namespace eng {
class Scene;
}

namespace desktop {

// A scene that exercises the engine without the game: colour layers, sprites turned and scaled, a
// label, a moving particle system and a menu button that cycles through the transitions. Touches log
// "demo touch X Y", the back key logs "demo back key".
std::unique_ptr<eng::Scene> createEngineDemoScene(int visit = 0);

}  // namespace desktop
