#pragma once
// The world positions of a world's snap points in one compact list, kept up to date from the
// world's moves, so that a drag frame reads the settings of only the few points nearest the
// pointer instead of every point's object and transform chain.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace StandardConfigurator {

class SnapPoint;

class SnapPointIndex final : public Engine::WorldExtension {
public:
    struct Entry {
        glm::vec3 position{0.0f};
        // Where OnScreen() last put the point, with z the distance in front of the camera.
        glm::vec3 screen{0.0f};
        bool projected = false;
        SnapPoint* point = nullptr;
        // Creation order, the order equal distances are offered in.
        std::uint64_t order = 0;
    };

    explicit SnapPointIndex(Engine::World& world);
    [[nodiscard]] static SnapPointIndex& Of(Engine::World& world);

    void Add(SnapPoint& point);
    void Remove(SnapPoint& point);
    // Every point of the world in no particular order, each at its current world position and
    // its place on the screen of `projector`: projected again only where the point or the camera
    // moved, since the camera usually stands still during a drag.
    [[nodiscard]] const std::vector<Entry>& OnScreen(const Engine::Camera::Projector& projector);

private:
    // Brings every entry's world position up to date with the moves since the last read.
    void Refresh();
    void MarkStale(std::size_t slot);
    void MarkTreeStale(Engine::SceneObject& root);

    Engine::World& world;
    int moveFeed = -1;
    std::vector<Entry> entries;
    std::vector<std::size_t> staleSlots;
    // Per entry, whether it waits in `staleSlots`.
    std::vector<bool> stale;
    std::uint64_t created = 0;
    std::vector<Engine::SceneObject*> moved;
    Engine::Camera::Projector lastProjector;
};

}  // namespace StandardConfigurator
