#include "core/TableSurfaceStretcher.h"

#include <vector>

#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "platform/math/MathUtil.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/Transform.h"

namespace StandardConfigurator {

namespace {

using StandardConfigurator::Surface;
using StandardConfigurator::SurfaceCollider;

// The side surfaces stop short of the table's ends by this much in total.
constexpr float kSideInset = 0.2f;
constexpr float kSurfaceMargin = 0.01f;

// Footprints keep their coordinates on the resized or moved surface and stay inside it.
void ReplaceFootprints(Surface& surface) {
    const std::vector<Engine::Ref<SurfaceCollider>> footprints = surface.Objects();
    for (const Engine::Ref<SurfaceCollider>& footprint : footprints) {
        if (footprint) {
            footprint->SetPosition(footprint->localPos);
            footprint->KeepInsideSurface(kSurfaceMargin);
        }
    }
}

}  // namespace

void TableSurfaceStretcher::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("sides", sides);
    visitor("ends", ends);
    visitor("length", length);
}

void TableSurfaceStretcher::OnEnable() {
    for (const Engine::Ref<Surface>& side : sides) {
        if (side) {
            side->size.x = length - kSideInset;
            ReplaceFootprints(*side);
        }
    }
    for (const Engine::Ref<Surface>& end : ends) {
        if (end) {
            glm::vec3 position = end->GetTransform().localPosition;
            position.x = Engine::MathUtil::Sign(position.x) * length * 0.5f;
            end->GetTransform().SetLocalPosition(position);
            ReplaceFootprints(*end);
        }
    }
}

}  // namespace StandardConfigurator
