#pragma once
// Helpers for 4x4 affine matrices built from position, rotation and scale, the form every
// transform in the scene takes.

#include <glm/ext/quaternion_float.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine::Matrix {

// Scales first, then rotates, then translates.
[[nodiscard]] glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation,
                            const glm::vec3& scale);
// The exact inverse of TRS(position, rotation, scale), built without a general inversion. A zero
// scale component flattens that axis instead of producing infinities.
[[nodiscard]] glm::mat4 InverseTRS(const glm::vec3& position, const glm::quat& rotation,
                                   const glm::vec3& scale);

// Full projective transform of a point, divided by the resulting w.
[[nodiscard]] glm::vec3 MultiplyPoint(const glm::mat4& matrix, const glm::vec3& point);
// Affine transform of a point: ignores the projective row, cheaper for TRS matrices.
[[nodiscard]] glm::vec3 MultiplyPoint3x4(const glm::mat4& matrix, const glm::vec3& point);
// Transform of a direction or offset: rotation and scale, no translation.
[[nodiscard]] glm::vec3 MultiplyVector(const glm::mat4& matrix, const glm::vec3& vector);

}  // namespace Engine::Matrix
