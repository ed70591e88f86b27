#pragma once
// An axis-aligned box given by its centre and half extents: pan limits, mesh and renderer bounds,
// and an accumulator for points. Negative extents mark the empty box, which contains and
// intersects nothing until the first Encapsulate replaces it.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& center_, const glm::vec3& size)
        : center(center_), extents(size * 0.5f) {}

    // The box that holds nothing yet, to start an Encapsulate loop with.
    [[nodiscard]] static Bounds Empty();
    [[nodiscard]] static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    [[nodiscard]] bool IsEmpty() const {
        return extents.x < 0.0f || extents.y < 0.0f || extents.z < 0.0f;
    }
    [[nodiscard]] glm::vec3 Size() const { return extents * 2.0f; }
    [[nodiscard]] glm::vec3 Min() const { return center - extents; }
    [[nodiscard]] glm::vec3 Max() const { return center + extents; }
    void SetMinMax(const glm::vec3& min, const glm::vec3& max) { *this = FromMinMax(min, max); }

    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);

    // Faces count as inside.
    [[nodiscard]] bool Contains(const glm::vec3& point) const;
    // Boxes that share only a face, edge or corner intersect.
    [[nodiscard]] bool Intersects(const Bounds& other) const;
    // The point of the box nearest to point; point itself when it is inside or the box is empty.
    [[nodiscard]] glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // The smallest axis-aligned box around this box after an affine transform.
    [[nodiscard]] Bounds Transformed(const glm::mat4& matrix) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
