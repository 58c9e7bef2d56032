#include "engine/input/event_dispatcher.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/input/touch_listener.h"

namespace eng {

namespace {

// Nodes in drawing order: children of negative z below their parent, the rest above it.
void collectInDrawingOrder(Node* node, std::vector<Node*>& out) {
    const std::vector<Node*>& kids = node->children();
    auto it = kids.begin();
    for (; it != kids.end() && (*it)->localZOrder() < 0; ++it) collectInDrawingOrder(*it, out);
    out.push_back(node);
    for (; it != kids.end(); ++it) collectInDrawingOrder(*it, out);
}

// Topmost first.
std::vector<Node*> hitOrder(Scene* scene) {
    std::vector<Node*> nodes;
    collectInDrawingOrder(scene, nodes);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

bool listening(const TouchListener* l) {
    return l->owner() && l->owner()->isRunning();
}

}  // namespace

void EventDispatcher::queue(const InputEvent& e) {
    if (enabled_)
        queue_.push_back(e);
    else
        drop(e);
}

// A touch belongs to the listeners that took its down. A down dropped starts a touch that nobody
// took, and an up dropped ends the touch, so no later up reaches the listeners of an earlier down.
void EventDispatcher::drop(const InputEvent& e) {
    if (e.type == InputEvent::Type::Touch && e.phase != TouchPhase::Move) claimed_.clear();
}

void EventDispatcher::deliver(Scene* scene) {
    std::vector<InputEvent> events = std::move(queue_);
    queue_.clear();
    for (const InputEvent& e : events) {
        // A handler may switch the dispatcher off; what is still queued is then lost, as on a device.
        if (!enabled_ || !scene || !scene->isRunning()) {
            drop(e);
            continue;
        }
        if (e.type == InputEvent::Type::Touch)
            deliverTouch(scene, e);
        else
            deliverKey(scene, e.key);
    }
}

void EventDispatcher::deliverTouch(Scene* scene, const InputEvent& e) {
    if (e.phase == TouchPhase::Down) {
        claimed_.clear();
        touchStart_ = e.location;
        const Touch touch{e.location, touchStart_};
        std::vector<TouchListener*> listeners;
        for (Node* node : hitOrder(scene))
            for (const auto& l : node->touchListeners()) listeners.push_back(l.get());
        // Nodes removed by a handler stay alive until the end of the frame, so these pointers hold.
        for (TouchListener* l : listeners) {
            if (!listening(l) || !l->onBegan || !l->onBegan(touch)) continue;
            claimed_.push_back(l);
            if (l->swallowTouches) break;
        }
        return;
    }
    const Touch touch{e.location, touchStart_};
    const std::vector<TouchListener*> claimed = claimed_;
    const bool ends = e.phase == TouchPhase::Up || e.phase == TouchPhase::Cancel;
    if (ends) claimed_.clear();
    for (TouchListener* l : claimed) {
        if (!listening(l)) continue;
        auto& handler = ends ? l->onEnded : l->onMoved;
        if (handler) handler(touch);
    }
}

void EventDispatcher::deliverKey(Scene* scene, KeyCode key) {
    std::vector<Layer*> layers;
    for (Node* node : hitOrder(scene))
        if (auto* layer = dynamic_cast<Layer*>(node); layer && layer->isKeypadEnabled())
            layers.push_back(layer);
    for (Layer* layer : layers)
        if (layer->isRunning() && layer->isKeypadEnabled()) layer->onKeyReleased(key);
}

void EventDispatcher::reset() {
    claimed_.clear();
}

void EventDispatcher::forget(const TouchListener* listener) {
    std::erase(claimed_, listener);
}

}  // namespace eng
