#pragma once
// A scene object's local position, rotation and scale; world values are derived from the parent
// chain on every read (no cached state to go stale). The world is left-handed: +X right, +Y up,
// +Z forward. The local values are read in place and written through the setters, which tell the
// world the object moved, so that indexes of world poses (the physics broad phase) stay true.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class SceneObject;

class Transform {
    glm::vec3 storedPosition{0.0f};
    glm::quat storedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 storedScale{1.0f};

public:
    explicit Transform(SceneObject& owner) : object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const glm::vec3& localPosition = storedPosition;
    const glm::quat& localRotation = storedRotation;
    const glm::vec3& localScale = storedScale;

    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalScale(const glm::vec3& value);

    [[nodiscard]] SceneObject& GetObject() const { return *object; }
    [[nodiscard]] Transform* GetParent() const;

    [[nodiscard]] glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& worldPosition);
    [[nodiscard]] glm::quat GetRotation() const;
    void SetRotation(const glm::quat& worldRotation);
    // The product of the scales up the chain, ignoring rotation and shear.
    [[nodiscard]] glm::vec3 GetLossyScale() const;

    [[nodiscard]] glm::mat4 GetLocalMatrix() const;
    [[nodiscard]] glm::mat4 GetLocalToWorldMatrix() const;
    [[nodiscard]] glm::mat4 GetWorldToLocalMatrix() const;

    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Rotation only.
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    // Rotation and scale, no translation.
    [[nodiscard]] glm::vec3 TransformVector(const glm::vec3& local) const;
    [[nodiscard]] glm::vec3 InverseTransformVector(const glm::vec3& world) const;

    [[nodiscard]] glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
    [[nodiscard]] glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }

    void SetLocalPositionAndRotation(const glm::vec3& newPosition, const glm::quat& newRotation) {
        SetLocalPosition(newPosition);
        SetLocalRotation(newRotation);
    }
    void SetPositionAndRotation(const glm::vec3& newPosition, const glm::quat& newRotation) {
        SetPosition(newPosition);
        SetRotation(newRotation);
    }

private:
    friend class SceneObject;

    // Tells the object's world.
    void Moved();

    SceneObject* object;
};

}  // namespace Engine
