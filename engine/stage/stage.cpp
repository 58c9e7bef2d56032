#include "engine/stage/stage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/recording_audio.h"
#include "engine/core/frame_clock.h"
#include "engine/core/newest_alive.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/gfx/images_drawn.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture_cache.h"
#include "engine/platform/recording_host.h"
#include "engine/stage/transitions.h"
#include "engine/stage/view.h"
#include "engine/storage/key_value_store.h"

namespace eng {

namespace {

// Stand-ins for services a stage was started without: silent, in memory, drawing nothing.
class NoTextures : public TextureSource {
  public:
    std::shared_ptr<Texture> loadFile(const std::string&, ImageProblem& problem) override {
        problem = {"not loaded", "this stage has no textures"};
        return nullptr;
    }
    std::shared_ptr<Texture> loadMemory(const std::string&, const std::vector<std::uint8_t>&,
                                        ImageProblem& problem) override {
        problem = {"not loaded", "this stage has no textures"};
        return nullptr;
    }
    std::shared_ptr<Texture> renderText(const std::string&, const std::string&, float, Color3B) override {
        return nullptr;
    }
};

struct Fallbacks {
    RecordingAudio audio;
    RecordingHost host;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::inMemory();
    NoTextures source;
    TextureCache textures{source};
};

Fallbacks& fallbacks() {
    static Fallbacks f;
    return f;
}

// The screen class a scene shows, for the trace: its first child's class.
std::string describeScene(const Scene& scene) {
    if (!scene.name().empty()) return scene.name();
    const auto& kids = scene.children();
    return kids.empty() ? scene.className() : kids.front()->className();
}

const char* kindName(TransitionScene::Kind kind) {
    switch (kind) {
        case TransitionScene::Kind::MoveInLeft:
            return "MoveInLeft";
        case TransitionScene::Kind::MoveInRight:
            return "MoveInRight";
        case TransitionScene::Kind::ProgressVertical:
            return "ProgressVertical";
        case TransitionScene::Kind::ProgressHorizontal:
            return "ProgressHorizontal";
        case TransitionScene::Kind::PageTurnBackward:
            return "PageTurnBackward";
    }
    return "?";
}

// Uploading decoded images takes at most this much of a call while a frame waits for them.
constexpr double kImageUploadSeconds = 0.006;

// Only nodes with actions or timers are stepped; subtrees without any are not entered.
void collect(Node& node, std::vector<Node*>& out) {
    if (!node.hasActionsOrTimersInTree()) return;
    if (node.holdsActionsOrTimers()) out.push_back(&node);
    for (Node* c : node.children()) collect(*c, out);
}

}  // namespace

Stage::Stage(Services services) : services_(std::move(services)) {
    NewestAlive<Stage>::arrive(this);
    NodeHost::arrive();
    TextureHost::arrive();
    setCurrentFrame(0);
    Trace::shared().setFrame(0);
}

Stage::~Stage() {
    if (running_) running_->onExit();
    running_.reset();
    pending_.reset();
    while (!retired_.empty()) {
        auto gone = std::move(retired_);
        retired_.clear();
    }
    NewestAlive<Stage>::leave(this);
    NodeHost::leave();
    TextureHost::leave();
}

Stage* Stage::current() {
    return NewestAlive<Stage>::current();
}

Stage& Stage::get() {
    Stage* stage = current();
    if (!stage) {
        std::fputs("no stage is running\n", stderr);
        std::abort();
    }
    return *stage;
}

Audio& Stage::audio() const {
    return services_.audio ? *services_.audio : fallbacks().audio;
}

HostCalls& Stage::host() const {
    return services_.host ? *services_.host : fallbacks().host;
}

KeyValueStore& Stage::store() const {
    return services_.store ? *services_.store : *fallbacks().store;
}

TextureCache& Stage::textures() const {
    return services_.textures ? *services_.textures : fallbacks().textures;
}

void Stage::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    enter(std::move(scene), "run");
}

void Stage::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // An earlier request of this frame loses; it never ran, but its factory's caller may still be on
    // the stack, so it goes with the frame's other leftovers.
    if (pending_) retire(std::move(pending_));
    pending_ = std::move(scene);
}

void Stage::prefetchImages(const std::vector<std::string>& files) {
    // Named again, the ways on are these alone: what was named before and is not named now goes.
    textures().source().dropPrefetched(frame_ + 1);
    textures().prefetch(files, frame_);
}

void Stage::useSpareTime(double seconds) {
    if (!waitingForImages_ && seconds > 0) textures().source().uploadPrefetched(seconds);
}

Scene* Stage::runningScene() const {
    return running_.get();
}

bool Stage::hasPendingReplacement() const {
    return pending_ != nullptr;
}

void Stage::enter(std::unique_ptr<Scene> scene, const char* how) {
    dispatcher_.reset();
    if (auto* transition = dynamic_cast<TransitionScene*>(scene.get())) {
        std::unique_ptr<Scene> outgoing = std::move(running_);
        if (outgoing) outgoing->onExit();
        transition->begin(std::move(outgoing));
        dispatcher_.setEnabled(false);
        running_ = std::move(scene);
        running_->onEnter();
        Scene* incoming = transition->incoming();
        Trace::shared().emit("scene", std::string("transition ") + kindName(transition->kind()) + " " +
                                          (incoming ? describeScene(*incoming) : std::string()));
        return;
    }
    if (running_) {
        running_->onExit();
        running_.reset();
    }
    // A scene entered without a transition starts with input on, as one entered through a transition
    // does at its end: a gate the old scene closed would otherwise stay shut, its reopening timer gone
    // with that scene.
    dispatcher_.setEnabled(true);
    running_ = std::move(scene);
    running_->onEnter();
    Trace::shared().emit("scene", std::string(how) + " " + describeScene(*running_));
}

void Stage::finishTransition() {
    auto* transition = dynamic_cast<TransitionScene*>(running_.get());
    if (!transition) return;
    std::unique_ptr<Scene> incoming = transition->takeIncoming();
    running_->onExit();
    running_ = std::move(incoming);
    dispatcher_.reset();
    dispatcher_.setEnabled(true);
    if (running_) Trace::shared().emit("scene", "arrive " + describeScene(*running_));
}

void Stage::applyReplacement() {
    auto* transition = dynamic_cast<TransitionScene*>(running_.get());
    // A new request cuts a running transition short: its incoming scene is the one replaced.
    if (transition && (transition->finished() || pending_)) finishTransition();
    if (pending_) enter(std::move(pending_), "replace");
}

// The walk is taken before anything runs: nodes added meanwhile start next frame, and removed ones
// stay alive (retired) until the frame ends, so the pointers hold. The buffer is kept between frames.
void Stage::advance(Scene& scene, float dt) {
    walk_.clear();
    collect(scene, walk_);
    for (Node* n : walk_) n->stepActions(dt, frame_);
    for (Node* n : walk_) n->stepTimers(dt, frame_);
}

void Stage::runFrame(float dt) {
    if (!animating_) return;
    const auto start = std::chrono::steady_clock::now();
    TextureSource& images = textures().source();
    if (waitingForImages_) {
        // The frame that asked for the images is still open and the game's clock stands. A call that
        // put images on their textures does not also draw: on one core the uploads and the frame's
        // drawing would add up to a late frame, so the frame ends in the call after it.
        const std::size_t due = images.imagesDue();
        images.deliverImages(kImageUploadSeconds);
        waitingForImages_ = waitsForImages() || images.imagesDue() < due;
        if (waitingForImages_)
            endCall(start);
        else
            closeFrame(start);
        return;
    }
    // The last frame is drawn: the images it held back come in, one a frame onto their textures.
    images.stopHoldingBack();
    if (frame_ > 0 && images.imagesDue() > 0) images.deliverImages(0);
    if (frameObserver_) frameObserver_(frame_ + 1, dt);
    ++frame_;
    setCurrentFrame(frame_);
    Trace::shared().setFrame(frame_);
    auto* transition = dynamic_cast<TransitionScene*>(running_.get());
    Scene* active = transition ? transition->incoming() : running_.get();
    dispatcher_.deliver(active);
    if (active) advance(*active, dt);
    if (transition) transition->advance(dt);
    // An incoming scene, a popup or an item put on is shown only once the images it shows are in. A
    // transition whose images are all in already (decoded and uploaded ahead) still takes one call to
    // picture its outgoing scene, which in its first frame would make that frame late.
    waitingForImages_ = waitsForImages() || capturesAhead();
    if (waitingForImages_) {
        captureOutgoing();
        endCall(start);
    } else {
        closeFrame(start);
    }
}

// Where images decode in the background, a pending transition's outgoing scene is pictured in a call
// of its own.
bool Stage::capturesAhead() const {
    auto* next = dynamic_cast<TransitionScene*>(pending_.get());
    return next && !next->hasCapture() && textures().source().decodesInBackground() &&
           (services_.renderer || services_.captures) && running_ &&
           !dynamic_cast<TransitionScene*>(running_.get());
}

// Whether the frame about to be drawn shows an image whose pixels are not in yet. Only the images it
// draws count: the others are held back while it waits, then come in as frames go on, and a frame
// that comes to draw one of them waits for it then. A scene about to replace the running one (also
// through a transition) is not drawn yet: its frame waits for every image due.
bool Stage::waitsForImages() {
    TextureSource& images = textures().source();
    if (images.imagesDue() == 0) return false;
    if (pending_ || !running_ || dynamic_cast<TransitionScene*>(running_.get())) {
        images.stopHoldingBack();
        return true;
    }
    ImagesDrawn drawn(visibleSize());
    drawTree(*running_, drawn);
    std::vector<const Texture*> due;
    for (const Texture* t : drawn.images())
        if (images.isDue(*t)) due.push_back(t);
    if (due.empty()) return false;
    images.holdBackAllBut(due);
    return true;
}

// The running scene stands still until a pending transition begins, so it is drawn off-screen now,
// while the incoming scene's images decode, rather than in the transition's first frame.
void Stage::captureOutgoing() {
    auto* next = dynamic_cast<TransitionScene*>(pending_.get());
    Renderer* into = capturesInto();
    if (!next || next->hasCapture() || !into || !running_ || dynamic_cast<TransitionScene*>(running_.get()))
        return;
    next->captureOutgoing(*running_, *into);
}

Renderer* Stage::capturesInto() const {
    return services_.renderer ? services_.renderer : services_.captures;
}

// The running transition's outgoing scene, once pictured by the renderer that draws the transition,
// goes with the frame's other leftovers.
bool Stage::letGoOfCapturedScene() {
    auto* transition = dynamic_cast<TransitionScene*>(running_.get());
    if (!services_.outgoingGoesOnceCaptured || !transition || !transition->outgoing() ||
        !transition->capturedBy(capturesInto()))
        return false;
    retire(transition->takeOutgoing());
    return true;
}

void Stage::closeFrame(std::chrono::steady_clock::time_point start) {
    const Scene* before = running_.get();
    applyReplacement();
    const bool sceneLeft = letGoOfCapturedScene();
    while (!retired_.empty()) {
        auto gone = std::move(retired_);
        retired_.clear();
    }
    const bool replaced = running_.get() != before;
    // A scene that entered is drawn complete, as ever, with what it asked for on entering (and the
    // images held back, which it may share).
    if (replaced) textures().source().finishImages();
    if (replaced || sceneLeft) {
        textures().trim(services_.unusedTextureBytes);
        // Those asked for in this frame are the incoming screen's, for the screens it leads to.
        if (replaced) textures().source().dropPrefetched(frame_);
        if (Renderer* r = capturesInto()) r->trimSpareTargets(services_.unusedTextureBytes);
    }
    endCall(start);
}

void Stage::endCall(std::chrono::steady_clock::time_point start) {
    const double update = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (services_.renderer && isDrawable()) draw();
    if (frameEndListener_) frameEndListener_(update);
}

void Stage::setView(std::unique_ptr<View> view) {
    view_ = std::move(view);
}

Size Stage::visibleSize() const {
    return view_ ? view_->designResolution() : kDesignSize;
}

Vec2 Stage::viewToCanvas(Vec2 p) const {
    const Size design = visibleSize();
    // A point on the bars beside a letterboxed canvas lands outside the canvas, where nothing is hit.
    const Rect shown = view_ ? view_->canvasRect() : Rect{0, 0, design.width, design.height};
    if (shown.size.width <= 0 || shown.size.height <= 0) return {};
    return {(p.x - shown.origin.x) * design.width / shown.size.width,
            design.height - (p.y - shown.origin.y) * design.height / shown.size.height};
}

void Stage::touchInView(TouchPhase phase, Vec2 viewPoint) {
    touchInCanvas(phase, viewToCanvas(viewPoint));
}

void Stage::touchInCanvas(TouchPhase phase, Vec2 canvasPoint) {
    InputEvent e;
    e.type = InputEvent::Type::Touch;
    e.phase = phase;
    e.location = canvasPoint;
    if (inputObserver_) inputObserver_(e);
    dispatcher_.queue(e);
}

void Stage::keyReleased(KeyCode key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyRelease;
    e.key = key;
    if (inputObserver_) inputObserver_(e);
    dispatcher_.queue(e);
}

void Stage::draw() {
    Renderer* renderer = services_.renderer;
    if (!renderer) return;
    renderer->beginFrame({0, 0, 0, 255});
    if (running_) drawTree(*running_, *renderer);
    renderer->endFrame();
}

void Stage::retire(std::unique_ptr<Node> node) {
    if (node) retired_.push_back(std::move(node));
}

}  // namespace eng
