/*
 * Writes a node tree as one line of JSON by appending to a single string, depth first. dumpNode
 * asks each node to describe itself, writes its properties and then recurses into its children
 * inside the same object.
 */
#include "engine/stage/dump.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/core/number_text.h"
#include "engine/stage/transitions.h"

namespace eng {

namespace {

// JSON has no infinity or NaN, so those become null and the output still parses.
void number(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    out += shortestText(v);
}

void string(std::string& out, const std::string& s) {
    out += '"';
    for (const char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned they go through unchanged, which keeps UTF-8 text whole.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

// Starts with a comma, as field does, so a member must already stand before it. The key is written
// unescaped.
void pair(std::string& out, const char* key, Vec2 v) {
    out += ",\"";
    out += key;
    out += "\":[";
    number(out, v.x);
    out += ',';
    number(out, v.y);
    out += ']';
}

void field(std::string& out, const char* key, float v) {
    out += ",\"";
    out += key;
    out += "\":";
    number(out, v);
}

void dumpNode(std::string& out, const Node& node) {
    NodeInfo info;
    node.describe(info);
    out += "{\"name\":";
    string(out, node.name());
    out += ",\"class\":";
    string(out, node.className());
    out += ",\"image\":";
    string(out, info.image);
    out += ",\"text\":";
    string(out, info.text);
    pair(out, "position", node.position());
    pair(out, "anchor", node.anchorPoint());
    field(out, "scaleX", node.scaleX());
    field(out, "scaleY", node.scaleY());
    field(out, "rotation", node.rotation());
    out += ",\"opacity\":" + std::to_string(node.opacity());
    out += std::string(",\"visible\":") + (node.isVisible() ? "true" : "false");
    out += ",\"z\":" + std::to_string(node.localZOrder());
    out += ",\"tag\":" + std::to_string(node.tag());
    const Size size = node.contentSize();
    // The content rectangle starts at the node's own origin; the transform carries it through all
    // its ancestors.
    const Rect box = node.nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
    out += ",\"box\":[";
    number(out, box.minX());
    out += ',';
    number(out, box.minY());
    out += ',';
    number(out, box.size.width);
    out += ',';
    number(out, box.size.height);
    out += "],\"children\":[";
    bool first = true;
    auto child = [&](const Node& c) {
        if (!first) out += ',';
        first = false;
        dumpNode(out, c);
    };
    // The incoming scene is fetched separately and listed ahead of the node's own children; both
    // go through the same lambda, so the commas stay right.
    if (const auto* transition = dynamic_cast<const TransitionScene*>(&node);
        transition && transition->incoming())
        child(*transition->incoming());
    for (const Node* c : node.children()) child(*c);
    out += "]}";
}

}  // namespace

std::string dumpTree(const Node& root) {
    std::string out;
    dumpNode(out, root);
    return out;
}

}  // namespace eng
