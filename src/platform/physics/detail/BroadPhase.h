#pragma once
// The registered colliders' world shapes in a grid of cells, kept in step with the scene's moves,
// so that an overlap query or a step's pairing meets only the colliders near it. Only the
// physics folder's own sources include this.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/Fwd.h"
#include "platform/physics/detail/Geometry.h"

namespace Engine {
class SceneObject;
class World;
}  // namespace Engine

namespace Engine::detail {

class BroadPhase {
public:
    struct Entry {
        Collider* collider = nullptr;
        // Rises with every registration: the queries' result order.
        std::uint64_t order = 0;
        // The body's object (the collider's own without a Rigidbody) and whether it has one.
        const SceneObject* body = nullptr;
        bool moving = false;
        Shape shape;
        Sphere sphere;
        bool stale = true;
        bool oversized = false;
        glm::ivec3 cellLow{0};
        glm::ivec3 cellHigh{-1};
        std::uint64_t queryMark = 0;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Takes the world's moves: the colliders under moved objects (and new ones) get their
    // shapes, bodies and cells again.
    void Sync(World& world);

    // Entries whose bounds meet `bounds`, in registration order. Valid until the next change.
    void Query(const Aabb& bounds, std::vector<Entry*>& found);
    // Entries with a Rigidbody, in registration order.
    [[nodiscard]] std::vector<Entry*> Moving();
    // Every collider, in registration order.
    [[nodiscard]] const std::vector<Collider*>& Ordered();

private:
    void Refresh(Entry& entry);
    void Place(int slot, Entry& entry);
    void Unplace(int slot, Entry& entry);
    void MarkStale(int slot);

    std::vector<Entry> entries;
    std::vector<int> freeSlots;
    std::vector<int> staleSlots;
    // Cells by packed coordinates; colliders too large for cells are always candidates.
    std::unordered_map<std::uint64_t, std::vector<int>> cells;
    std::vector<int> oversized;
    std::uint64_t nextOrder = 1;
    std::uint64_t queryCount = 0;
    std::vector<Collider*> ordered;
    bool orderedStale = false;
    std::vector<int> moving;
    bool movingStale = true;
};

}  // namespace Engine::detail
