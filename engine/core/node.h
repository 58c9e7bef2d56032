#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace eng {

class Action;
class Renderer;
class TouchListener;
struct NodeInfo;

// Constructs T, runs its init(); null when init() fails. The pattern behind every create().
template <class T, class... Args>
std::unique_ptr<T> make(Args&&... args) {
    auto node = std::make_unique<T>(std::forward<Args>(args)...);
    if (!node->init()) return nullptr;
    return node;
}

// A node of the scene graph. A parent owns its children; addChild hands back a non-owning pointer.
// Removing a node (or replacing its scene) while events, timers or actions run destroys it at the end
// of the frame, never under the caller.
class Node {
  public:
    Node();
    virtual ~Node();
    // Nodes alive in the process, in a tree or not (a long run checks that screens leave none behind).
    static std::size_t liveCount();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return make<Node>(); }
    virtual bool init() { return true; }
    // Class name shown in dumps ("Node", "Sprite", …).
    virtual const char* className() const { return "Node"; }

    // --- tree ---
    // Takes ownership; a null child is ignored and gives null. Equal z keeps the order of adding.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        if (raw) addChildNode(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z, int tag) {
        T* raw = addChild(std::move(child), z);
        if (raw) raw->setTag(tag);
        return raw;
    }
    void addChildNode(std::unique_ptr<Node> child, int z);
    // Detaches this node; it is destroyed at the end of the frame (at once when no stage runs).
    void removeFromParent();
    void removeAllChildren();
    Node* parent() const { return parent_; }
    // Children in drawing order: (z-order, order of adding).
    const std::vector<Node*>& children() const;
    Node* childByTag(int tag) const;
    // First node of this subtree (itself included) with the name, depth first in drawing order.
    Node* findByName(std::string_view name);
    // All nodes of this subtree with the name, in drawing order.
    std::vector<Node*> findAllByName(std::string_view name);

    // --- properties ---
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 anchorPoint() const { return anchor_; }
    // Layers, scenes and menus ignore their anchor: their origin is their position.
    bool ignoresAnchor() const { return ignoreAnchor_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Degrees; positive turns clockwise on screen.
    void setRotation(float degrees) { rotation_ = degrees; }
    float rotation() const { return rotation_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t opacity() const { return opacity_; }
    // Opacity multiplied down the tree: a menu at 180 dims its buttons.
    std::uint8_t displayedOpacity() const;
    void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& name() const { return name_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return z_; }
    void setContentSize(Size s) { contentSize_ = s; }
    Size contentSize() const { return contentSize_; }

    // Box in the parent's space of the content rectangle under position, anchor, scale and rotation.
    Rect boundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    // World means the canvas (the running scene's space).
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;

    // --- actions ---
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t numberOfRunningActions() const;

    // --- timers (keyed by name) ---
    // Fires once when its elapsed time reaches delay. Asking again while the key is pending keeps the
    // original start and only replaces the delay. fn gets the elapsed time.
    void scheduleOnce(const std::string& key, float delay, std::function<void(float)> fn);
    // Runs every frame from the next frame on; fn gets dt.
    void schedule(const std::string& key, std::function<void(float)> fn);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // --- lifecycle ---
    // True while the node is in the running scene; only then do its timers, actions and listeners work.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // --- input ---
    // The node owns its listeners; they die with it.
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener);
    const std::vector<std::unique_ptr<TouchListener>>& touchListeners() const { return touchListeners_; }

    // --- drawing and dumps ---
    // Draws this node's own content; the traversal handles children. transform maps content space to
    // the canvas, opacity is the displayed opacity.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, std::uint8_t opacity);
    // Image file or other class-specific fields for dumps.
    virtual void describe(NodeInfo& info) const;

    // Engine internals: frame stepping (called by the stage).
    void stepActions(float dt, std::uint64_t frame);
    void stepTimers(float dt, std::uint64_t frame);
    bool hasActionsOrTimers() const;
    // Whether this node or one below it holds actions or timers (stopped ones not yet erased count):
    // the frame's walk passes over still subtrees, such as a closed popup kept out of sight.
    bool hasActionsOrTimersInTree() const { return busyInTree_ > 0; }
    bool holdsActionsOrTimers() const { return holdsClocks_; }

  protected:
    bool ignoreAnchor_ = false;

  private:
    struct Timer;
    struct Running;
    void sortChildren() const;
    // Actions and timers that were waiting while the node was off stage start from the next frame.
    void restartClocks();
    void discardStopped();
    // Keeps holdsClocks_ and the counts of the ancestors in step with actions_ and timers_.
    void noteClocks();
    void addToTreeCounts(std::ptrdiff_t delta);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> owned_;
    mutable std::vector<Node*> ordered_;
    mutable bool orderDirty_ = false;
    std::uint64_t arrival_ = 0;
    std::uint64_t nextArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    int tag_ = -1;
    std::string name_;
    int z_ = 0;
    Size contentSize_;
    bool running_ = false;

    std::vector<std::unique_ptr<Running>> actions_;
    std::vector<std::unique_ptr<Timer>> timers_;
    bool holdsClocks_ = false;
    std::size_t busyInTree_ = 0;  // nodes of this subtree, itself included, that hold clocks
    // While stepping, stopped actions and timers are only marked; they are erased after the step, so an
    // action or timer that stops itself (or its node's others) is never destroyed under its caller.
    bool stepping_ = false;
    std::vector<std::unique_ptr<TouchListener>> touchListeners_;
};

// What a dump shows of a node.
struct NodeInfo {
    std::string image;  // image file name, empty when none
    std::string text;   // label text
};

}  // namespace eng
