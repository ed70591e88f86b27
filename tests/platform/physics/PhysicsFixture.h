/*
 * Gives each physics test its own world and short calls to fill it. Box() and Capsule() create an
 * object, place it, attach the collider and return that collider, so a test can go on to change
 * its flags or reach its object. Queries then go through the physics reference, and Names() turns
 * their results into something comparable.
 */
#pragma once
// A world with helpers that place box and capsule colliders, for the physics tests.

#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace Testing {

// The axis must have unit length, as glm::angleAxis does not normalise it.
inline glm::quat Degrees(float angle, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(angle), axis);
}

class PhysicsTest : public ::testing::Test {
protected:
    Engine::BoxCollider& Box(const std::string& name, const glm::vec3& position,
                             const glm::vec3& size = glm::vec3(1.0f),
                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                             Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = world.CreateObject(name, parent);
        object.transform.SetLocalPosition(position);
        object.transform.SetLocalRotation(rotation);
        auto& box = object.AddComponent<Engine::BoxCollider>();
        box.size = size;
        return box;
    }

    // The height includes both caps: radius 0.5 and height 2 put the cap centres 0.5 from the
    // middle. Direction 1 runs along Y and 2 along Z.
    Engine::CapsuleCollider& Capsule(const std::string& name, const glm::vec3& position,
                                     float radius, float height, int direction,
                                     Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = world.CreateObject(name, parent);
        object.transform.SetLocalPosition(position);
        auto& capsule = object.AddComponent<Engine::CapsuleCollider>();
        capsule.radius = radius;
        capsule.height = height;
        capsule.direction = direction;
        return capsule;
    }

    // Object names, in result order.
    static std::vector<std::string> Names(const std::vector<Engine::Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Engine::Collider* collider : colliders) {
            names.push_back(collider->GetObject().name);
        }
        return names;
    }

    Engine::World world;
    // Must stay declared after world, since members are initialised in declaration order and this
    // one is obtained from it.
    Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Of(world);
};

}  // namespace Testing
