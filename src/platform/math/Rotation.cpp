#include "platform/math/Rotation.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/math/MathUtil.h"

namespace Engine::Rotation {
namespace {

// Below this a direction counts as zero and two unit directions as parallel.
constexpr float kDegenerate = 1e-6f;
// Below this cosine of the pitch, roll and yaw turn about the same axis and cannot be told apart.
constexpr float kGimbalCosine = 1e-5f;

float Wrap360(float degrees) {
    const float wrapped = MathUtil::Repeat(degrees, 360.0f);
    // Rounding can land a value just below zero on 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

glm::quat HalfTurnAwayFrom(const glm::vec3& from) {
    const glm::vec3 yAxis(0.0f, 1.0f, 0.0f);
    glm::vec3 axis = yAxis - from * glm::dot(from, yAxis);
    if (glm::length(axis) < kDegenerate) {
        axis = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
}

}  // namespace

glm::quat FromEuler(const glm::vec3& degrees) {
    const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    return yaw * pitch * roll;
}

glm::vec3 ToEuler(const glm::quat& rotation) {
    // m = Ry * Rx * Rz; glm indexes m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float cosPitch = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    const float pitch = std::atan2(-m[2][1], cosPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (cosPitch > kGimbalCosine) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const float length = glm::length(axis);
    if (length < kDegenerate) {
        return Identity();
    }
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < kDegenerate || toLength < kDegenerate) {
        return Identity();
    }
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float cosine = glm::dot(a, b);
    if (cosine >= 1.0f - kDegenerate) {
        return Identity();
    }
    if (cosine <= -1.0f + kDegenerate) {
        return HalfTurnAwayFrom(a);
    }
    // Normalising (1 + cos, a x b) gives the turn about a x b by the angle between a and b
    // without any trigonometry.
    const glm::vec3 axis = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float forwardLength = glm::length(forward);
    if (forwardLength < kDegenerate) {
        return Identity();
    }
    const glm::vec3 z = forward / forwardLength;
    const float upLength = glm::length(up);
    const glm::vec3 right = upLength < kDegenerate ? glm::vec3(0.0f) : glm::cross(up / upLength, z);
    const float rightLength = glm::length(right);
    if (rightLength < kDegenerate) {
        return FromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), z);
    }
    const glm::vec3 x = right / rightLength;
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // atan2 keeps small angles exact where acos of a dot product near 1 would not.
    const glm::quat delta = glm::conjugate(a) * b;
    const float sine = glm::length(glm::vec3(delta.x, delta.y, delta.z));
    return glm::degrees(2.0f * std::atan2(sine, std::fabs(delta.w)));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 0.0f || maxDegrees >= angle) {
        return to;
    }
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, MathUtil::Clamp01(t)));
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    const float weight = MathUtil::Clamp01(t);
    const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - weight) + target * weight);
}

}  // namespace Engine::Rotation
