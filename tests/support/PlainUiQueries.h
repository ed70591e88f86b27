/*
 * Answers the engine's UI queries from public fields, read afresh at each call, so a test changes
 * an answer by assigning a field. Until then the objects are null and the pointer is at the
 * origin.
 */
#pragma once
// UI answers that a test sets by hand.

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiQueries.h"

namespace Testing {

class PlainUiQueries final : public Engine::UiQueries {
public:
    Engine::SceneObject* selected = nullptr;
    Engine::SceneObject* hovered = nullptr;
    Engine::SceneObject* fallThrough = nullptr;
    Engine::SceneObject* uiRoot = nullptr;
    glm::vec2 lastPointerPosition{0, 0};

    [[nodiscard]] Engine::SceneObject* GetSelectedObject() const override { return selected; }
    [[nodiscard]] Engine::SceneObject* GetHoveredObject() const override { return hovered; }
    [[nodiscard]] Engine::SceneObject* GetFallThroughObject() const override { return fallThrough; }
    [[nodiscard]] Engine::SceneObject* GetUiRoot() const override { return uiRoot; }
    // The root counts as under itself; with no root set, nothing is under it.
    [[nodiscard]] bool HasUiRootAncestor(const Engine::SceneObject& object) const override {
        if (!uiRoot)
            return false;
        return &object == uiRoot || uiRoot->IsAncestorOf(object);
    }
    [[nodiscard]] glm::vec2 GetLastPointerPosition() const override { return lastPointerPosition; }
};

}  // namespace Testing
