#include "core/SnapPointIndex.h"

#include "core/SnapPoint.h"
#include "platform/scene/SceneObject.h"

namespace StandardConfigurator {
namespace {

bool SameProjection(const Engine::Camera::Projector& a, const Engine::Camera::Projector& b) {
    return a.toCamera == b.toCamera && a.eye == b.eye && a.orthographic == b.orthographic &&
           a.tanHalfFieldOfView == b.tanHalfFieldOfView &&
           a.orthographicSize == b.orthographicSize && a.aspect == b.aspect && a.pixels == b.pixels;
}

}  // namespace

SnapPointIndex::SnapPointIndex(Engine::World& world) : world(world) {}

SnapPointIndex& SnapPointIndex::Of(Engine::World& world) {
    return world.GetExtension<SnapPointIndex>();
}

void SnapPointIndex::Add(SnapPoint& point) {
    point.indexSlot = entries.size();
    Entry& entry = entries.emplace_back();
    entry.point = &point;
    entry.order = created++;
    stale.push_back(false);
    // Placed on the next read: a copy's poses are still being set while its points are created.
    MarkStale(point.indexSlot);
}

void SnapPointIndex::Remove(SnapPoint& point) {
    const std::size_t slot = point.indexSlot;
    if (slot >= entries.size() || entries[slot].point != &point) {
        return;
    }
    const std::size_t last = entries.size() - 1;
    if (slot != last) {
        entries[slot] = entries[last];
        entries[slot].point->indexSlot = slot;
        if (stale[last] && !stale[slot]) {
            // The moved entry keeps its place in the stale list under its old slot.
            staleSlots.push_back(slot);
        }
        stale[slot] = stale[last];
    }
    entries.pop_back();
    stale.pop_back();
}

void SnapPointIndex::MarkStale(std::size_t slot) {
    if (!stale[slot]) {
        stale[slot] = true;
        staleSlots.push_back(slot);
    }
}

void SnapPointIndex::MarkTreeStale(Engine::SceneObject& root) {
    root.ForEachInTree([this](Engine::SceneObject& node) {
        for (std::size_t i = 0; i < node.GetComponentCount(); ++i) {
            auto* point = dynamic_cast<SnapPoint*>(&node.GetComponentAt(i));
            if (point != nullptr && point->indexSlot < entries.size() &&
                entries[point->indexSlot].point == point) {
                MarkStale(point->indexSlot);
            }
        }
    });
}

void SnapPointIndex::Refresh() {
    // The moves are followed from the first search on: a load before it pays nothing.
    const bool following = moveFeed >= 0;
    if (!following) {
        moveFeed = world.OpenMoveFeed();
    }
    if (!following || !world.TakeMovedObjects(moveFeed, moved)) {
        for (std::size_t slot = 0; slot < entries.size(); ++slot) {
            MarkStale(slot);
        }
    } else {
        for (Engine::SceneObject* object : Engine::TopmostMoved(moved)) {
            MarkTreeStale(*object);
        }
    }
    for (const std::size_t slot : staleSlots) {
        // A slot past the end was freed by a removal; one taken over since holds a stale entry.
        if (slot < entries.size() && stale[slot]) {
            entries[slot].position = entries[slot].point->GetTransform().GetPosition();
            entries[slot].projected = false;
            stale[slot] = false;
        }
    }
    staleSlots.clear();
}

const std::vector<SnapPointIndex::Entry>& SnapPointIndex::OnScreen(
    const Engine::Camera::Projector& projector) {
    Refresh();
    const bool cameraMoved = !SameProjection(projector, lastProjector);
    lastProjector = projector;
    for (Entry& entry : entries) {
        if (cameraMoved || !entry.projected) {
            entry.screen = projector.ToScreen(entry.position);
            entry.projected = true;
        }
    }
    return entries;
}

}  // namespace StandardConfigurator
