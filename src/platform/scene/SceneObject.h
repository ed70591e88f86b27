#pragma once
// A node of the scene: name, own active flag, layer, transform, ordered children and ordered
// components. Objects inside a World run component hooks; objects outside every world are
// templates (authored trees) and run none.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Object.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Transform.h"

namespace Engine {

class Component;
class World;

class SceneObject final : public Object {
    KORVAN_OBJECT(SceneObject, Object)
public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    // name, active, layer, position, rotation, scale.
    void VisitFields(FieldVisitor& visitor) override;

    std::string name;
    Transform transform{*this};

    [[nodiscard]] World* GetWorld() const { return world; }
    [[nodiscard]] bool IsTemplate() const { return world == nullptr; }

    [[nodiscard]] bool IsActiveSelf() const { return activeSelf; }
    [[nodiscard]] bool IsActiveInHierarchy() const;
    // A destroy of this object or of one of its ancestors was requested and is not carried out
    // yet: the object still works, but queries for what is in the scene should pass it over.
    [[nodiscard]] bool IsDestroyPendingInHierarchy() const;
    // Runs the disabled hooks of the newly inactive subtree, or the created (when still owed) and
    // enabled hooks of the newly active one.
    void SetActive(bool active);

    [[nodiscard]] int GetLayer() const { return layer; }
    void SetLayer(int value);
    void SetLayerRecursively(int value);

    // Hierarchy.
    [[nodiscard]] SceneObject* GetParent() const { return parent; }
    [[nodiscard]] SceneObject& GetRoot();
    [[nodiscard]] std::size_t GetChildCount() const { return children.size(); }
    [[nodiscard]] SceneObject& GetChild(std::size_t index) const { return *children[index]; }
    [[nodiscard]] int GetSiblingIndex() const;
    // A new child; in this object's world, or part of the template when this is one.
    SceneObject& CreateChild(std::string childName);
    // Moves this object under `newParent` (none: a root of its world). Keeps the world pose when
    // `keepWorldPose` is set. Refuses cycles and moves between worlds.
    bool SetParent(SceneObject* newParent, bool keepWorldPose = true);
    // Takes ownership of a detached tree (a template being built) as the last child.
    SceneObject& AdoptChild(std::unique_ptr<SceneObject> child);
    [[nodiscard]] bool IsAncestorOf(const SceneObject& other) const;
    // A direct child by name, or a path of names separated by '/'.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;

    // Components.
    Component& AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    [[nodiscard]] std::size_t GetComponentCount() const { return components.size(); }
    [[nodiscard]] Component& GetComponentAt(std::size_t index) const { return *components[index]; }

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    // This object first, then its descendants in tree pre-order; inactive objects only on request.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parent chain, nearest first.
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Visits this object and its descendants in tree pre-order.
    template <class F>
    void ForEachInTree(F&& visit, bool includeInactive = true);

private:
    friend class World;
    friend class Component;

    void SetWorldRecursively(World* newWorld);

    World* world = nullptr;
    SceneObject* parent = nullptr;
    bool activeSelf = true;
    bool destroying = false;
    int layer = 0;
    // The world's move epoch when this object was last listed as moved.
    unsigned movedMark = 0;
    // The world's take count when this object was last handed out by a take, so that a feed
    // lists it once though it was noted again after another feed's take.
    unsigned takenMark = 0;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            found.push_back(typed);
        }
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !IsActiveInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children) {
        if (includeInactive || child->activeSelf) {
            if (T* found = child->template GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    const_cast<SceneObject*>(this)->ForEachInTree(
        [&found](SceneObject& node) {
            for (const auto& component : node.components) {
                if (auto* typed = dynamic_cast<T*>(component.get())) {
                    found.push_back(typed);
                }
            }
        },
        includeInactive);
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* node = this; node != nullptr; node = node->parent) {
        if (includeInactive || node->IsActiveInHierarchy()) {
            if (T* found = node->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> found;
    for (const SceneObject* node = this; node != nullptr; node = node->parent) {
        if (includeInactive || node->IsActiveInHierarchy()) {
            for (T* typed : node->GetComponents<T>()) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

template <class F>
void SceneObject::ForEachInTree(F&& visit, bool includeInactive) {
    if (!includeInactive && !IsActiveInHierarchy()) {
        return;
    }
    visit(*this);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (includeInactive || children[i]->activeSelf) {
            children[i]->ForEachInTree(visit, includeInactive);
        }
    }
}

}  // namespace Engine
