#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node_clocks.h"
#include "engine/core/node_host.h"
#include "engine/input/touch_listener.h"

namespace eng {

namespace {
std::size_t liveNodes = 0;
}

Node::Node() {
    ++liveNodes;
}

std::size_t Node::liveCount() {
    return liveNodes;
}

Node::~Node() {
    --liveNodes;
    if (NodeHost* host = NodeHost::current())
        for (const auto& listener : touchListeners_) host->forget(listener.get());
}

void Node::addChildNode(std::unique_ptr<Node> child, int z) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    addToTreeCounts(static_cast<std::ptrdiff_t>(raw->busyInTree_));
    raw->z_ = z;
    raw->arrival_ = nextArrival_++;
    owned_.push_back(std::move(child));
    orderDirty_ = true;
    if (running_) raw->onEnter();
}

namespace {

// Detached nodes wait for the end of the frame when a stage runs, so no caller loses its node mid-call.
void dispose(std::unique_ptr<Node> node) {
    if (NodeHost* host = NodeHost::current()) host->retire(std::move(node));
}

}  // namespace

void Node::removeFromParent() {
    Node* p = parent_;
    if (!p) return;
    auto it =
        std::find_if(p->owned_.begin(), p->owned_.end(), [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    p->owned_.erase(it);
    p->orderDirty_ = true;
    p->addToTreeCounts(-static_cast<std::ptrdiff_t>(busyInTree_));
    parent_ = nullptr;
    if (running_) onExit();
    dispose(std::move(self));
}

void Node::removeAllChildren() {
    std::vector<std::unique_ptr<Node>> gone = std::move(owned_);
    owned_.clear();
    orderDirty_ = true;
    for (auto& child : gone) {
        addToTreeCounts(-static_cast<std::ptrdiff_t>(child->busyInTree_));
        child->parent_ = nullptr;
        if (child->running_) child->onExit();
        dispose(std::move(child));
    }
}

void Node::sortChildren() const {
    ordered_.clear();
    for (const auto& c : owned_) ordered_.push_back(c.get());
    std::stable_sort(ordered_.begin(), ordered_.end(), [](const Node* l, const Node* r) {
        return l->z_ != r->z_ ? l->z_ < r->z_ : l->arrival_ < r->arrival_;
    });
    orderDirty_ = false;
}

const std::vector<Node*>& Node::children() const {
    if (orderDirty_) sortChildren();
    return ordered_;
}

Node* Node::childByTag(int tag) const {
    for (Node* c : children())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::findByName(std::string_view name) {
    if (name_ == name) return this;
    for (Node* c : children())
        if (Node* found = c->findByName(name)) return found;
    return nullptr;
}

std::vector<Node*> Node::findAllByName(std::string_view name) {
    std::vector<Node*> found;
    if (name_ == name) found.push_back(this);
    for (Node* c : children()) {
        auto below = c->findAllByName(name);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

void Node::setLocalZOrder(int z) {
    z_ = z;
    if (parent_) parent_->orderDirty_ = true;
}

// From the root down, rounding as the drawing traversal does.
std::uint8_t Node::displayedOpacity() const {
    if (!parent_) return opacity_;
    return static_cast<std::uint8_t>(unsigned{parent_->displayedOpacity()} * opacity_ / 255);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

namespace {

// Exact values at the quarter turns keep boxes of upright or flipped images exact.
void sinCos(float degrees, float& s, float& c) {
    const double turn = std::fmod(static_cast<double>(degrees), 360.0);
    const double d = turn < 0 ? turn + 360.0 : turn;
    if (d == 0) {
        s = 0, c = 1;
    } else if (d == 90) {
        s = 1, c = 0;
    } else if (d == 180) {
        s = 0, c = -1;
    } else if (d == 270) {
        s = -1, c = 0;
    } else {
        const double r = d * 3.14159265358979323846 / 180.0;
        s = static_cast<float>(std::sin(r));
        c = static_cast<float>(std::cos(r));
    }
}

}  // namespace

AffineTransform Node::nodeToParentTransform() const {
    float s, c;
    // Positive rotation turns clockwise on screen, a negative angle in the y-up canvas.
    sinCos(rotation_, s, c);
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    const Vec2 anchor =
        ignoreAnchor_ ? Vec2{} : Vec2{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

TouchListener* Node::addTouchListener(std::unique_ptr<TouchListener> listener) {
    if (!listener) return nullptr;
    listener->setOwner(this);
    touchListeners_.push_back(std::move(listener));
    return touchListeners_.back().get();
}

void Node::onEnter() {
    running_ = true;
    restartClocks();
    // onEnter of a child may add children; walk a copy.
    const std::vector<Node*> kids = children();
    for (Node* c : kids) c->onEnter();
}

void Node::onExit() {
    const std::vector<Node*> kids = children();
    for (Node* c : kids) c->onExit();
    running_ = false;
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t) {}

void Node::describe(NodeInfo&) const {}

}  // namespace eng
