#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/node_host.h"
#include "engine/gfx/texture_lookup.h"
#include "engine/input/event_dispatcher.h"

namespace eng {

class Audio;
class HostCalls;
class KeyValueStore;
class Node;
class Renderer;
class Scene;
class TextureCache;
class View;

// The services a stage runs with. The desktop program and the tests wire them; the stage owns none.
struct Services {
    Audio* audio = nullptr;
    HostCalls* host = nullptr;
    KeyValueStore* store = nullptr;
    TextureCache* textures = nullptr;
    Renderer* renderer = nullptr;  // null: frames only update, nothing is drawn
    // Where a transition's outgoing scene is drawn while the incoming one's images arrive, when the
    // stage draws nothing itself (a window its owner draws); else the renderer.
    Renderer* captures = nullptr;
    std::string deviceLanguage = "en";  // two-letter code
    // Images no node holds that stay decoded when a screen is replaced (the screens just left); the
    // older ones are let go and decoded again when they are next needed. A window, whose images decode
    // in the background, keeps none (SdlStage::decodeInBackground). Off-screen targets no transition
    // holds any more are kept by the same measure.
    std::size_t unusedTextureBytes = std::size_t(16) << 20;
    // A transition's outgoing scene goes as soon as it is drawn into the transition's picture, which
    // is all the transition shows of it, and the images only it held go with it, instead of at the
    // transition's end (a window, SdlStage::decodeInBackground). Elsewhere it stays whole until then.
    bool outgoingGoesOnceCaptured = false;
};

// The frame loop, the running scene and its replacement, the design canvas and the input switch.
//
// Frame order: deliver queued input; advance actions by dt; fire due timers and per-frame callbacks;
// apply a pending scene replacement (the old scene is destroyed then); destroy removed nodes; draw.
// Where images decode in the background (a window) and those the frame asked for are not all on their
// textures, the frame stops before the replacement and stays open: the calls that follow only deliver
// images (at most a few milliseconds each) until the last is in, then the frame ends as above in the
// call after (so no drawn frame also uploads, and the outgoing scene of a transition is drawn
// off-screen in the first of them, not in the transition's first frame). Nothing
// is drawn meanwhile, neither the frame that asked nor the calls after it: the last picture stays on
// screen (the outgoing scene as it was, or the screen before its popup opened or its item went on),
// since drawing the scene again would show nothing new, or sprites with holes. The game's clock,
// frames and input stand still meanwhile, so a session plays exactly as headless, where nothing is
// ever waited for.
//
// The stage is the host of the nodes and their textures (NodeHost, TextureHost), so the floors
// below it reach it only through those two interfaces.
class Stage final : public NodeHost, public TextureHost {
  public:
    explicit Stage(Services services);
    ~Stage() override;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The stage the game talks to (the one most recently constructed and not yet destroyed).
    static Stage* current();
    static Stage& get();

    const Services& services() const { return services_; }
    // Swaps the services (a test reopening its store, a window keeping no unused images).
    void setServices(Services services) { services_ = std::move(services); }
    Audio& audio() const;
    HostCalls& host() const;
    KeyValueStore& store() const;
    TextureCache& textures() const;

    // --- scenes ---
    void runWithScene(std::unique_ptr<Scene> scene);
    // Deferred to the frame's replacement point; asking twice in one frame keeps the last.
    // A TransitionScene is a Scene: pass one to replace with a transition. A scene entered without one
    // switches the dispatcher on as it enters; a transition switches it off and on at its end.
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene* runningScene() const;
    bool hasPendingReplacement() const;
    // The images a screen about to open will show (its files, as the sprites name them). Where images
    // decode in the background (a window) they decode ahead, only in the time frames leave spare, and
    // the screen finds them decoded (and, given spare time, uploaded). When the next screen enters,
    // those it did not ask for are let go, but for those named in that frame (by the screen coming in,
    // for the screens it leads to). Each call names all the ways on from here: what was named before
    // and is not named again goes (a popup over the screen leads elsewhere). Elsewhere (headless,
    // tests) nothing happens.
    void prefetchImages(const std::vector<std::string>& files);
    // The frame loop has this long before the next frame is due: images decoded ahead are put on their
    // textures meanwhile, so the screen they are for need not wait for their upload.
    void useSpareTime(double seconds);
    // A frame is open, waiting for the images it asked for (see runFrame).
    bool isWaitingForImages() const { return waitingForImages_; }
    // Whether the frame is to be drawn: not while it waits for images (the window keeps its picture).
    bool isDrawable() const { return !waitingForImages_; }

    // --- frames ---
    // Runs one frame of dt seconds, or goes on with one left open for images (dt is then unused). Does
    // nothing while the frame loop is stopped.
    void runFrame(float dt);
    std::uint64_t frameCount() const { return frame_; }
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayingStats() const { return displayStats_; }
    // Called at the end of every frame run, with the seconds its update took (input, actions, timers,
    // replacement; not the drawing), and at the end of each call that only delivered images to a frame
    // left open. The desktop's statistics and trace file listen here.
    void setFrameEndListener(std::function<void(double updateSeconds)> listener) {
        frameEndListener_ = std::move(listener);
    }
    // Asks the main loop to end (menuCloseCallback).
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // --- view and canvas ---
    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    // Always the design size under exact fit.
    Size visibleSize() const override;
    // canvasSize(), the current stage's visible size (kDesignSize when no stage exists), is NodeHost's.
    Size winSize() const { return visibleSize(); }
    // Window pixels (origin top left, y down) to canvas units (origin bottom left, y up).
    Vec2 viewToCanvas(Vec2 viewPoint) const;

    // --- input ---
    EventDispatcher& dispatcher() { return dispatcher_; }
    // Input from the backend, in window pixels; dropped while the dispatcher is off.
    void touchInView(TouchPhase phase, Vec2 viewPoint);
    // Input already in canvas units (tests, scripts).
    void touchInCanvas(TouchPhase phase, Vec2 canvasPoint);
    void keyReleased(KeyCode key);

    // --- observing a run (recording a session for replay) ---
    // Sees every touch and key handed to the stage, exactly as queued, before the dispatcher's switch
    // is asked, so a replay that hands over the same events meets the same switch.
    using InputObserver = std::function<void(const InputEvent&)>;
    void setInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }
    // Sees each frame that runs, with its number and step, before anything in it happens.
    using FrameObserver = std::function<void(std::uint64_t frame, float dt)>;
    void setFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

    // --- drawing ---
    // Draws the running scene through the renderer (no-op without one).
    void draw();

    // Engine internals, for the nodes: a node removed from the tree waits here until the end of the
    // frame; a listener going away is forgotten by the dispatcher; sprites find their images here.
    void retire(std::unique_ptr<Node> node) override;
    void forget(const TouchListener* listener) override { dispatcher_.forget(listener); }
    TextureCache* textureCache() const override { return services_.textures; }

  private:
    void closeFrame(std::chrono::steady_clock::time_point start);
    bool waitsForImages();
    void captureOutgoing();
    bool capturesAhead() const;
    Renderer* capturesInto() const;
    bool letGoOfCapturedScene();
    void endCall(std::chrono::steady_clock::time_point start);
    void applyReplacement();
    void finishTransition();
    void enter(std::unique_ptr<Scene> scene, const char* how);
    void advance(Scene& scene, float dt);

    Services services_;
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    std::vector<std::unique_ptr<Node>> retired_;
    std::vector<Node*> walk_;  // nodes of the frame being advanced
    std::unique_ptr<View> view_;
    EventDispatcher dispatcher_;
    InputObserver inputObserver_;
    FrameObserver frameObserver_;
    std::uint64_t frame_ = 0;
    double frameInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool displayStats_ = false;
    bool ended_ = false;
    bool waitingForImages_ = false;
    std::function<void(double)> frameEndListener_;
};

}  // namespace eng
