#pragma once
// A behaviour or piece of data attached to one scene object. The world calls its hooks in the
// documented order (docs/ARCHITECTURE.md, "Frames and hooks"); each hook is a no-op by default.

#include "platform/reflect/Object.h"
#include "platform/reflect/TypeInfo.h"

namespace Engine {

class SceneObject;
class Transform;
class World;
class Collider;

class Component : public Object {
    KORVAN_OBJECT(Component, Object)
public:
    ~Component() override;

    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] SceneObject& GetObject() const { return *object; }
    [[nodiscard]] Transform& GetTransform() const;
    // None while the component belongs to a template outside every world.
    [[nodiscard]] World* GetWorld() const;

    [[nodiscard]] bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, inside a world: its enabled hook has run.
    [[nodiscard]] bool IsActiveAndEnabled() const { return enabledHookRun; }
    // A destroy of this component, its object or an ancestor of it waits for the end of the
    // frame (SceneObject::IsDestroyPendingInHierarchy).
    [[nodiscard]] bool IsDestroyPending() const;

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;

protected:
    Component() = default;

    // Once, when the object is first active in the hierarchy; followed at once by OnEnable.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, at the start of the first frame after the component became active and enabled.
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    // After every other per-frame phase of the frame but the UI, render and destroy phases.
    virtual void OnLateFrame() {}
    // Every fixed physics step (0.02 s).
    virtual void OnPhysicsStep() {}
    // During a physics step, for every other collider that overlaps a collider of this object.
    virtual void OnOverlap(Collider& other) { (void)other; }
    // Only for components whose OnCreate ran.
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    friend class Collider;

    bool enabled = true;
    SceneObject* object = nullptr;
    bool createHookRun = false;
    bool enabledHookRun = false;
    bool firstFrameRun = false;
    bool firstFramePending = false;
    bool destroying = false;
    int worldIndex = -1;
};

}  // namespace Engine

#include "platform/scene/SceneObject.h"

namespace Engine {

template <class T>
T* Component::GetComponent() const {
    return object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return object->GetComponentInParent<T>(includeInactive);
}

}  // namespace Engine
