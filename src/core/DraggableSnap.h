#pragma once
// The drag behaviour of a module that lives only at snap points: previews at the nearest allowed,
// free and unobstructed point on screen, floats in front of the surface under the pointer when
// none is near, attaches on release or is destroyed.

#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "core/Draggable.h"
#include "platform/physics/LayerMask.h"

namespace Engine {
class Camera;
}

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

private:
    Engine::LayerMask cachedMask = Engine::kAllLayers;
};

}  // namespace StandardConfigurator
