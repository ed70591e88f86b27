/*
 * Records accepted releases for undo and keeps grounded products standing at the lower edge of
 * their surface. On release the undo entry is built first, from the footprint's current place and
 * the place where the drag began, and then the base class finishes the drag. Grounding is a
 * separate path: it picks a push and an offset, applies them, and then slides the product sideways
 * out of any overlap. The sideways search moves the real footprint as it tries each side, so it
 * has to restore the starting position between attempts.
 */
#include "furniture/KorvanDraggableSurfaceObject.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/Measurer.h"
#include "core/Product.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/Legs.h"
#include "furniture/ProductSetCommand.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "undo/RuntimeUndo.h"
#include "undo/SpawnCommand.h"
#include "undo/SurfaceObjectMoveCommand.h"

namespace Furniture {

using StandardConfigurator::Direction;
using StandardConfigurator::Product;
using StandardConfigurator::RuntimeUndo;
using StandardConfigurator::SurfaceCollider;

namespace {

// Two decimals per coordinate: 1.5 and 0.25 give "(1.50, 0.25)". A text too long for the buffer is
// cut short by snprintf, not written past its end.
[[nodiscard]] std::string FormatPosition(glm::vec2 position) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(position.x),
                  static_cast<double>(position.y));
    return text;
}

// The legs on the product itself, else the first found on what rests on it.
[[nodiscard]] Legs* LegsUnder(Product& product) {
    if (auto* own = product.GetComponent<Legs>())
        return own;
    for (Product* supported : product.GetSupportedProducts(true)) {
        if (auto* legs = supported->GetComponent<Legs>())
            return legs;
    }
    return nullptr;
}

}  // namespace

void KorvanDraggableSurfaceObject::VisitFields(Engine::FieldVisitor& visitor) {
    DraggableSurfaceObject::VisitFields(visitor);
    visitor("alwaysGrounded", alwaysGrounded);
}

// CheckGrounded() overwrites push, so an authored Down has to be remembered here. Otherwise a
// product found without legs would lose its grounding.
void KorvanDraggableSurfaceObject::OnCreate() {
    DraggableSurfaceObject::OnCreate();
    if (push == Direction::Down)
        alwaysGrounded = true;
}

// The release is recorded before the base class handles it, while the start place and the spawning
// flag still describe this drag.
void KorvanDraggableSurfaceObject::OnPress(bool isDown) {
    if (!isDown)
        RecordRelease();
    DraggableSurfaceObject::OnPress(isDown);
    // The dimension lines take in where the product landed.
    if (!isDown)
        StandardConfigurator::Measurer::Refresh();
}

void KorvanDraggableSurfaceObject::RecordRelease() {
    // The core release keeps only an active product in a valid place; anything else is reverted
    // or discarded there and leaves nothing to undo.
    if (!GetObject().IsActiveSelf() || !IsValidPosition())
        return;
    SurfaceCollider* footprint = surfaceCollider();
    Product* own = product();
    // A product being created is recorded as a creation and not also as a move, so one undo step
    // takes it away again.
    if (spawning) {
        if (own != nullptr)
            RuntimeUndo::Record(ProductSetCommand<StandardConfigurator::SpawnCommand>(*own));
    } else if (footprint != nullptr &&
               (footprint->localPos != startPos || footprint->surface != startSurface)) {
        // The same coordinates on another wall are another place.
        RuntimeUndo::Record(std::make_shared<StandardConfigurator::SurfaceObjectMoveCommand>(
            *footprint, startSurface.Get(), startPos, footprint->surface.Get(),
            footprint->localPos));
    }
}

// The cast also yields null for a product that has no drag at all, so callers need not test for
// one.
void KorvanDraggableSurfaceObject::CheckGroundedOf(Product& product) {
    if (auto* sliding = dynamic_cast<KorvanDraggableSurfaceObject*>(product.draggable()))
        sliding->CheckGrounded();
}

void KorvanDraggableSurfaceObject::CheckGrounded() {
    Product* own = product();
    if (own == nullptr)
        return;
    // Legs take precedence over the grounded mark: the offset is then their height, not the small
    // ground gap.
    if (Legs* legs = LegsUnder(*own)) {
        push = Direction::Down;
        pushOffset = legs->height;
    } else if (alwaysGrounded) {
        push = Direction::Down;
        pushOffset = kGroundGap;
    } else {
        // With neither legs nor the mark, the push is cleared but the product stays where it is,
        // overlap included.
        push = Direction::None;
        return;
    }
    // The height is settled before the sideways search, because which neighbours the footprint
    // overlaps depends on it.
    ForcePush(Direction::Down);
    MoveToValidPosition();
}

// Needs a footprint, which the caller has checked. The footprint stays where the walk ended, even
// on failure, so the caller must put it back.
bool KorvanDraggableSurfaceObject::SlideClear(bool towardsLeft) {
    SurfaceCollider& footprint = *surfaceCollider();
    // Every push passes one more neighbour, so the walk ends within the surface's object count.
    std::size_t budget = footprint.surface ? footprint.surface->Objects().size() + 1 : 1;
    // The overlaps are read again after each push, since clearing one neighbour can run into the
    // next. With four objects on the surface the budget is five pushes.
    for (std::vector<SurfaceCollider*> hits = footprint.GetCollisions(false);
         !hits.empty() && budget > 0; hits = footprint.GetCollisions(false), --budget) {
        const SurfaceCollider& other = *hits.front();
        if (towardsLeft)
            footprint.PushAgainstRight(other.rect.xMin(), kGroundGap);
        else
            footprint.PushAgainstLeft(other.rect.xMax(), kGroundGap);
    }
    return IsValidPosition();
}

void KorvanDraggableSurfaceObject::MoveToValidPosition() {
    SurfaceCollider* footprint = surfaceCollider();
    if (footprint == nullptr || footprint->GetCollisions(false).empty())
        return;
    const glm::vec2 origin = footprint->localPos;

    std::optional<glm::vec2> left;
    if (SlideClear(true)) {
        left = footprint->localPos;
        Engine::Log::Message("LeftPos at " + FormatPosition(*left), this);
    }
    // The second walk must start from the same place as the first, or it would set out from
    // wherever the left walk ended.
    footprint->SetPosition(origin);
    std::optional<glm::vec2> right;
    if (SlideClear(false)) {
        right = footprint->localPos;
        Engine::Log::Message("RightPos at " + FormatPosition(*right), this);
    }

    // From x 1.0 with free places at 0.4 and 1.3, the distances are 0.6 and 0.3, so the right one
    // is chosen. A tie also goes right. With no free side the origin stands, and setting it undoes
    // the last walk.
    glm::vec2 chosen = origin;
    if (left && right)
        chosen = std::fabs(left->x - origin.x) < std::fabs(right->x - origin.x) ? *left : *right;
    else if (left)
        chosen = *left;
    else if (right)
        chosen = *right;
    footprint->SetPosition(chosen);
}

}  // namespace Furniture
