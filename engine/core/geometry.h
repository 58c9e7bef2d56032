#pragma once

#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned rectangle; origin is the lower-left corner (y up).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size{w, h} {}

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }

    // Edges count: a point on the border is inside.
    bool containsPoint(Vec2 p) const;
    // Edges count: rectangles that only touch intersect.
    bool intersectsRect(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    Vec2 apply(Vec2 p) const;
    // Axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this after inner: result maps p to this(inner(p)).
    AffineTransform operator*(const AffineTransform& inner) const;
    AffineTransform inverted() const;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Color3B&) const = default;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color4B&) const = default;
};

}  // namespace eng
