#pragma once
// Rotation helpers on glm quaternions with angles in degrees. Euler angles are (pitch about X,
// yaw about Y, roll about Z), applied roll first, then pitch, then yaw: q = yaw * pitch * roll.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

namespace Engine::Rotation {

[[nodiscard]] inline glm::quat Identity() {
    return {1.0f, 0.0f, 0.0f, 0.0f};
}

[[nodiscard]] glm::quat FromEuler(const glm::vec3& degrees);
// Each angle in 0..360, as the authoring tools show them; pitch comes out in 0..90 or 270..360.
// At gimbal lock (pitch ±90) roll is reported as 0 and the whole turn about the vertical as yaw.
[[nodiscard]] glm::vec3 ToEuler(const glm::quat& rotation);

// A zero axis yields the identity.
[[nodiscard]] glm::quat AngleAxis(float degrees, const glm::vec3& axis);

// The shortest rotation that turns direction from into direction to; identity when either is
// zero. Opposite directions turn half way round an axis perpendicular to from (about +Y when
// from is horizontal).
[[nodiscard]] glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

// The rotation whose +Z is forward and whose +Y is as close to up as possible. A zero forward
// yields the identity; a forward parallel to up yields the shortest turn from +Z to forward.
[[nodiscard]] glm::quat LookRotation(const glm::vec3& forward,
                                     const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

// The angle in degrees (0..180) of the turn between two rotations; q and -q are the same rotation.
[[nodiscard]] float Angle(const glm::quat& a, const glm::quat& b);

// Turns from towards to by at most maxDegrees, never past it.
[[nodiscard]] glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Spherical and normalised linear interpolation the shorter way round; t is clamped to 0..1.
[[nodiscard]] glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
[[nodiscard]] glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);

}  // namespace Engine::Rotation
