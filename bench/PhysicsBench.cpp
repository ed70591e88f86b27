// Physics queries in a furnished room: 1,000 box colliders of furniture sizes scattered through a
// 10 x 3 x 10 m volume, turned about Y, with a fixed seed so runs compare.

#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace {

constexpr int kColliderCount = 1000;
// The queries cycle through this many points, so a result doesn't hang on one crowded or empty
// spot.
constexpr int kQueryCount = 256;

struct Room {
    Engine::World world;
    std::vector<glm::vec3> queryPoints;

    // All values come from one generator in a fixed sequence: five draws for position and angle
    // and so on per box, then the query points. Adding a draw or changing the collider count
    // therefore shifts everything that follows, and older timings no longer compare.
    Room() {
        std::mt19937 random(20240611u);
        // Used for both X and Z, which makes the floor area square.
        std::uniform_real_distribution<float> x(-5.0f, 5.0f);
        std::uniform_real_distribution<float> y(0.0f, 3.0f);
        std::uniform_real_distribution<float> size(0.1f, 0.8f);
        // A full turn in radians.
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        for (int i = 0; i < kColliderCount; ++i) {
            Engine::SceneObject& object = world.CreateObject("box");
            object.transform.SetLocalPosition({x(random), y(random), x(random)});
            object.transform.SetLocalRotation(glm::angleAxis(angle(random), glm::vec3(0, 1, 0)));
            object.AddComponent<Engine::BoxCollider>().size = {size(random), size(random),
                                                               size(random)};
        }
        for (int i = 0; i < kQueryCount; ++i) {
            queryPoints.push_back({x(random), y(random), x(random)});
        }
    }

    Engine::PhysicsWorld& Physics() { return Engine::PhysicsWorld::Of(world); }
};

// Built on the first call and then shared by all benchmarks here, so the boxes are created once.
// Whoever adds to the room must remove it again, or later benchmarks measure a different scene.
Room& SharedRoom() {
    static Room room;
    return room;
}

void OverlapBoxInRoom(benchmark::State& state) {
    Room& room = SharedRoom();
    const Engine::PhysicsWorld& physics = room.Physics();
    // About 17 degrees, so the tested box isn't aligned with the world axes.
    const glm::quat rotation = glm::angleAxis(0.3f, glm::vec3(0, 1, 0));
    std::size_t next = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        // A cabinet-sized obstruction test.
        const auto hits = physics.OverlapBox(room.queryPoints[next], {0.4f, 0.9f, 0.3f}, rotation);
        found += hits.size();
        // Steps through the points and wraps from 255 back to 0.
        next = (next + 1) % room.queryPoints.size();
    }
    // The counter divides the total by the iterations: 2500 hits in 1000 iterations show as 2.5.
    state.counters["hitsPerQuery"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OverlapBoxInRoom);

void OverlapCapsuleInRoom(benchmark::State& state) {
    Room& room = SharedRoom();
    const Engine::PhysicsWorld& physics = room.Physics();
    std::size_t next = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const glm::vec3& point = room.queryPoints[next];
        // The axis runs 0.6 m straight up from the query point.
        const auto hits = physics.OverlapCapsule(point, point + glm::vec3(0, 0.6f, 0), 0.15f);
        found += hits.size();
        next = (next + 1) % room.queryPoints.size();
    }
    state.counters["hitsPerQuery"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OverlapCapsuleInRoom);

void RaycastInRoom(benchmark::State& state) {
    Room& room = SharedRoom();
    const Engine::PhysicsWorld& physics = room.Physics();
    std::size_t next = 0;
    for (auto _ : state) {
        const glm::vec3& target = room.queryPoints[next];
        // The ray starts outside the furnished volume, at Z -8 where box centres begin at -5. The
        // direction is the unnormalized difference to the target: for a target at (0, 1.6, -5) it
        // is (0, 0, 3).
        benchmark::DoNotOptimize(physics.Raycast({0, 1.6f, -8}, target - glm::vec3(0, 1.6f, -8)));
        next = (next + 1) % room.queryPoints.size();
    }
}
BENCHMARK(RaycastInRoom);

// One physics step of overlap notifications while one product (a Rigidbody with a box) is
// dragged through the room.
void PhysicsStepWithOneMovingBody(benchmark::State& state) {
    Room& room = SharedRoom();
    Engine::SceneObject& product = room.world.CreateObject("product");
    product.AddComponent<Engine::Rigidbody>();
    product.AddComponent<Engine::BoxCollider>().size = {0.8f, 1.8f, 0.6f};
    std::size_t next = 0;
    for (auto _ : state) {
        // The body jumps to another query point before each step, so its set of overlaps keeps
        // changing instead of settling.
        product.transform.SetLocalPosition(room.queryPoints[next]);
        // The frame lasts exactly one fixed time step.
        room.world.RunFrame(Engine::World::FixedDeltaTime());
        next = (next + 1) % room.queryPoints.size();
    }
    // Takes the body out of the shared room, so the other benchmarks and a repeated run find only
    // the scattered boxes.
    room.world.DestroyImmediate(product);
}
BENCHMARK(PhysicsStepWithOneMovingBody);

}  // namespace
