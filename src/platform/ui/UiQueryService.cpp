/*
 * Routes UI questions through a pointer that is never null: it starts at a stateless fallback, and
 * Install swaps it.
 */
#include "platform/ui/UiQueryService.h"

namespace Engine {

class UiQueryService::NoUi final : public UiQueries {
public:
    [[nodiscard]] SceneObject* GetSelectedObject() const override { return nullptr; }
    [[nodiscard]] SceneObject* GetHoveredObject() const override { return nullptr; }
    [[nodiscard]] SceneObject* GetFallThroughObject() const override { return nullptr; }
    [[nodiscard]] SceneObject* GetUiRoot() const override { return nullptr; }
    [[nodiscard]] bool HasUiRootAncestor(const SceneObject&) const override { return false; }
    [[nodiscard]] glm::vec2 GetLastPointerPosition() const override { return {0, 0}; }
};

UiQueryService::NoUi& UiQueryService::Default() {
    // One instance serves every world, which works because it holds no data.
    static NoUi none;
    return none;
}

UiQueryService::UiQueryService(World&) : current(&Default()) {}

// The reference is the answerer of this moment; one kept across an Install still names the old
// one.
UiQueries& UiQueryService::Of(World& world) {
    return world.GetExtension<UiQueryService>().Get();
}

void UiQueryService::Install(UiQueries* queries) {
    current = queries ? queries : &Default();
}

}  // namespace Engine
