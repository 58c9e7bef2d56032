#pragma once

namespace eng {

// The game's application object derives from this. Constructing it registers it as the process-wide
// application the backends drive.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Called before the rendering surface is created.
    virtual void initGLContextAttrs() {}
};

}  // namespace eng
