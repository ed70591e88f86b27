#pragma once
// The drag behaviour of a module that lives only at snap points: previews at the nearest allowed,
// free and unobstructed point on screen, floats in front of the surface under the pointer when
// none is near, attaches on release or is destroyed.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Draggable.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/physics/LayerMask.h"

namespace Engine {
class Camera;
class Collider;
class SceneObject;
}  // namespace Engine

namespace StandardConfigurator {

class DraggableSnap : public Draggable {
    KORVAN_OBJECT(DraggableSnap, Draggable)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Candidates farther than this on screen are not offered.
    static constexpr float kMaxScreenDistance = 100.0f;
    // How far in front of the surface under the pointer a floating module hovers.
    static constexpr float kFloatDistance = 0.3f;

    Engine::Ref<SnapPoint> point;
    Engine::Ref<SnapPoint> hoveredPoint;
    // Set when an obstruction test fails and never cleared.
    Engine::Ref<Product> lastBlockingProduct;
    bool layerMaskOverride = false;
    int cachedLayer = -1;

    // The layers the module's layer collides with in the layer-collision table.
    [[nodiscard]] Engine::LayerMask layerMask();

    // Attaches to `newPoint` (none detaches). Fails, detached from the old point, when another
    // module holds the new one.
    bool SetPoint(SnapPoint* newPoint);
    void PreviewAtPoint(SnapPoint* candidate);
    [[nodiscard]] bool FitsOn(SnapPoint& candidate);

    void OnDragStart() override;
    void OnDrag() override;
    void OnDragEnd() override;
    [[nodiscard]] bool IsValidPosition() override;

    [[nodiscard]] virtual SnapPoint* GetNearestPoint(Engine::Camera& camera, glm::vec2 pointer,
                                                     float& distance);
    [[nodiscard]] virtual SnapPoint* GetNearestPoint(Engine::Camera& camera, glm::vec2 pointer,
                                                     const std::vector<SnapPoint*>& points,
                                                     float& distance);

protected:
    // A module that goes away frees its point, so the point's proxies and listeners hear of it.
    void OnDestroy() override;
    // Presses the product of `locked` and its draggable instead, so the parent is dragged.
    void HandPressToParent(SnapPoint& locked);

private:
    // The module's colliders in its own local frame, captured once per search and placed at
    // each candidate in turn.
    struct ObstructionShapes {
        std::vector<Engine::OrientedBox> boxes;
        std::vector<Engine::Capsule> capsules;
    };
    struct Candidate {
        SnapPoint* point = nullptr;
        float distance = 0.0f;
        // Equal distances are offered in this order.
        std::uint64_t order = 0;
        // Known to fit; otherwise FitsOn() is asked when the candidate's turn comes.
        bool fits = false;
    };

    // Tests `candidates` nearest first and returns the first that fits and passes the
    // obstruction test.
    [[nodiscard]] SnapPoint* TakeNearestUnobstructed(float& distance);
    void CaptureObstructionShapes();
    void CaptureCollidersOf(Engine::SceneObject& node);
    [[nodiscard]] bool PassesObstructionTest(SnapPoint& candidate);
    [[nodiscard]] bool AllHarmless(const std::vector<Engine::Collider*>& colliders,
                                   const SnapPoint& candidate);
    // The point this module sits on when that point keeps it fixed to its parent.
    [[nodiscard]] SnapPoint* LockedPoint() const;
    void FloatOverSurface(Engine::Camera* camera);
    [[nodiscard]] bool BelongsToThisModule(const Engine::SceneObject& object) const;
    void PlaceAt(const SnapPoint& target);

    Engine::LayerMask cachedMask = Engine::kAllLayers;
    // Reused between searches so a drag frame does not allocate.
    ObstructionShapes shapes;
    std::vector<Candidate> candidates;
    std::vector<std::size_t> candidateOrder;
};

}  // namespace StandardConfigurator
