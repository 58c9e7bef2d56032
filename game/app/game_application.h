#pragma once

#include "engine/stage/application.h"

// The game's application object: brings the game up when launching has finished and stops or restarts
// the frame loop when the app goes to the background or comes back. Created once by the start hook.
class Game_Application : public eng::Application {
  public:
    ~Game_Application() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};
