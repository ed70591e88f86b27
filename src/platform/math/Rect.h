#pragma once
// A 2D rectangle given by its minimum corner and size, as surfaces and footprints use it.

#include <glm/vec2.hpp>

namespace Engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    [[nodiscard]] static constexpr Rect MinMaxRect(float xMin_, float yMin_, float xMax_,
                                                   float yMax_) {
        return {xMin_, yMin_, xMax_ - xMin_, yMax_ - yMin_};
    }
    constexpr void Set(float x_, float y_, float width_, float height_) {
        *this = Rect(x_, y_, width_, height_);
    }

    [[nodiscard]] constexpr float xMin() const { return x; }
    [[nodiscard]] constexpr float yMin() const { return y; }
    [[nodiscard]] constexpr float xMax() const { return x + width; }
    [[nodiscard]] constexpr float yMax() const { return y + height; }
    [[nodiscard]] constexpr glm::vec2 min() const { return {x, y}; }
    [[nodiscard]] constexpr glm::vec2 max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr glm::vec2 position() const { return {x, y}; }
    [[nodiscard]] constexpr glm::vec2 size() const { return {width, height}; }
    [[nodiscard]] constexpr glm::vec2 center() const {
        return {x + width * 0.5f, y + height * 0.5f};
    }

    // Includes the left and bottom edges, excludes the right and top edges.
    [[nodiscard]] constexpr bool Contains(glm::vec2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // Strict overlap: rectangles that only touch do not overlap.
    [[nodiscard]] constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    [[nodiscard]] constexpr Rect MovedBy(glm::vec2 d) const {
        return {x + d.x, y + d.y, width, height};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine
