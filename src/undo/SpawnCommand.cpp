#include "undo/SpawnCommand.h"

#include "core/DraggableSnap.h"
#include "core/DraggableSurfaceObject.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "undo/SetSnapCommand.h"

namespace StandardConfigurator {

SpawnCommand::SpawnCommand(Product& spawned) : product(spawned) {}

// A product destroyed since the command was recorded is skipped: the history moves on.
void SpawnCommand::Undo() {
    if (product)
        Despawn(*product);
}

void SpawnCommand::Redo() {
    if (product)
        Respawn(*product);
}

void DespawnCommand::Undo() {
    if (product)
        Respawn(*product);
}

void DespawnCommand::Redo() {
    if (product)
        Despawn(*product);
}

void SpawnCommand::Despawn(Product& product) {
    Draggable* behaviour = product.draggable();
    if (auto* snap = dynamic_cast<DraggableSnap*>(behaviour)) {
        // The module keeps its point so that a respawn can take it again.
        if (snap->point && snap->point->GetOccupier() == snap)
            snap->point->SetOccupier(nullptr);
    } else if (auto* surfaceBehaviour = dynamic_cast<DraggableSurfaceObject*>(behaviour)) {
        // The footprint keeps its surface and position for the respawn.
        SurfaceCollider* footprint = surfaceBehaviour->surfaceCollider();
        if (footprint && footprint->surface)
            footprint->surface->RemoveObject(*footprint);
    }
    product.GetObject().SetActive(false);
}

void SpawnCommand::Respawn(Product& product) {
    // Shown before it is placed: placing a product shows or hides what rests on it as the product
    // is, and an erasure is undone last to first, so its load is back before the product is
    // placed and would be hidden again by a product still hidden.
    product.GetObject().SetActive(true);
    Draggable* behaviour = product.draggable();
    if (auto* snap = dynamic_cast<DraggableSnap*>(behaviour)) {
        // Fails, leaving the module detached, when another module has taken the point since.
        SetSnapCommand::Attach(*snap, snap->point.Get());
    } else if (auto* surfaceBehaviour = dynamic_cast<DraggableSurfaceObject*>(behaviour)) {
        SurfaceCollider* footprint = surfaceBehaviour->surfaceCollider();
        if (footprint && footprint->surface) {
            if (!footprint->surface->HasObject(*footprint))
                footprint->surface->AddObject(*footprint);
            footprint->SetPosition(footprint->localPos);
        }
    }
}

}  // namespace StandardConfigurator
