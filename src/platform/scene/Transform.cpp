/*
 * Converts poses, points and vectors between one object's local space and world space by recursing
 * up the parent chain, one level per call. Going outwards, each level applies its own scale,
 * rotation and translation and then hands over to its parent; going inwards, the parent goes first
 * and each level undoes the same steps in reverse. World setters turn the value into the parent's
 * space and end in the local setters, which store real changes and report them to the world.
 */
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace Engine {

Transform* Transform::GetParent() const {
    SceneObject* parent = object->GetParent();
    return parent ? &parent->transform : nullptr;
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    // Layouts set the same pose frame after frame; only a change is a move.
    if (storedPosition == value)
        return;
    storedPosition = value;
    Moved();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    if (storedRotation == value)
        return;
    storedRotation = value;
    Moved();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    if (storedScale == value)
        return;
    storedScale = value;
    Moved();
}

// A template has no world, so nothing is reported. Only this object is noted although its
// descendants' world poses change with it, so a reader of the moves must account for the subtree.
void Transform::Moved() {
    if (World* world = object->GetWorld()) {
        world->NoteMoved(*object);
    }
}

glm::vec3 Transform::GetPosition() const {
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* parent = GetParent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

glm::quat Transform::GetRotation() const {
    const Transform* parent = GetParent();
    return parent ? parent->GetRotation() * localRotation : localRotation;
}

// The parent's rotation is taken off on the left, because GetRotation multiplies it back on that
// side.
void Transform::SetRotation(const glm::quat& world) {
    const Transform* parent = GetParent();
    SetLocalRotation(parent ? glm::inverse(parent->GetRotation()) * world : world);
}

glm::vec3 Transform::GetLossyScale() const {
    const Transform* parent = GetParent();
    return parent ? parent->GetLossyScale() * localScale : localScale;
}

// The product is translation * rotation * scale, so scale acts first, matching the order in
// TransformPoint.
glm::mat4 Transform::GetLocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::GetLocalToWorldMatrix() const {
    const Transform* parent = GetParent();
    return parent ? parent->GetLocalToWorldMatrix() * GetLocalMatrix() : GetLocalMatrix();
}

glm::mat4 Transform::GetWorldToLocalMatrix() const {
    return glm::inverse(GetLocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    const glm::vec3 inParent = localPosition + localRotation * (localScale * local);
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// With no parent, no rotation, position x 1 and scale 2, world x 5 gives (5 - 1) / 2 = 2, and
// TransformPoint gives 1 + 2 * 2 = 5 again. The division needs nonzero scales along the whole
// chain.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    const Transform* parent = GetParent();
    const glm::vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return (glm::inverse(localRotation) * (inParent - localPosition)) / localScale;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return GetRotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(GetRotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    const glm::vec3 inParent = localRotation * (localScale * local);
    const Transform* parent = GetParent();
    return parent ? parent->TransformVector(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
    const Transform* parent = GetParent();
    const glm::vec3 inParent = parent ? parent->InverseTransformVector(world) : world;
    return (glm::inverse(localRotation) * inParent) / localScale;
}

}  // namespace Engine
