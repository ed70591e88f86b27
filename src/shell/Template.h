#pragma once
// Pooled copies of one layout element (a row of the inspector, an entry of a selector): the
// prototype stays hidden, copies are placed last under its parent, and cleared copies are either
// kept inactive for reuse or destroyed.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace Shell {

template <class T>
class Template {
public:
    // The prototype element in the layout, authored as "template".
    Engine::Ref<T> prototype;
    // The copies in use, in creation order.
    std::vector<Engine::Ref<T>> items;
    // Deactivated copies kept for reuse; the last one pooled is on top (the back).
    std::vector<Engine::Ref<T>> pool;
    bool pooled = false;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("template", prototype);
        visitor("pooled", pooled);
    }

    // Hides the prototype so that only its copies ever show.
    void Initialize(bool pooledCopies) {
        pooled = pooledCopies;
        if (T* element = prototype.Get()) {
            element->GetObject().SetActive(false);
        }
    }

    // The most recently pooled copy, else a new one; reset, placed last among the prototype's
    // siblings and active. None when there is no prototype to copy.
    T* InstantiateTemplate() {
        T* element = prototype.Get();
        if (element == nullptr || element->GetWorld() == nullptr) {
            Engine::Log::Error(
                "Template::InstantiateTemplate(): the template element is not set or not in a "
                "world; assign the layout's prototype element before making copies");
            return nullptr;
        }
        SceneObject& source = element->GetObject();
        T* copy = TakeFromPool();
        if (copy == nullptr) {
            Engine::SceneObject& object =
                element->GetWorld()->Instantiate(source, source.GetParent());
            copy = object.template GetComponent<T>();
        } else {
            MoveToLastSibling(copy->GetObject(), source.GetParent());
        }
        Engine::Transform& transform = copy->GetObject().transform;
        transform.SetLocalPosition(glm::vec3(0));
        transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
        transform.SetLocalScale(glm::vec3(1));
        copy->GetObject().SetActive(true);
        items.emplace_back(copy);
        return copy;
    }

    // Deactivates every copy in use and pools or destroys it.
    void Clear() {
        for (const Engine::Ref<T>& item : items) {
            T* copy = item.Get();
            if (copy == nullptr) {
                continue;
            }
            copy->GetObject().SetActive(false);
            if (pooled) {
                pool.push_back(item);
            } else if (Engine::World* world = copy->GetWorld()) {
                world->Destroy(copy->GetObject());
            }
        }
        items.clear();
    }

private:
    using SceneObject = Engine::SceneObject;

    // Copies destroyed by others while pooled are passed over.
    T* TakeFromPool() {
        while (!pool.empty()) {
            T* copy = pool.back().Get();
            pool.pop_back();
            if (copy != nullptr && !copy->IsDestroyRequested()) {
                return copy;
            }
        }
        return nullptr;
    }

    // Through an inactive holder, so the move runs no hooks even for a copy still active.
    static void MoveToLastSibling(SceneObject& object, SceneObject* parent) {
        const std::size_t siblings =
            parent ? parent->GetChildCount() : object.GetWorld()->GetRootCount();
        if (object.GetParent() == parent &&
            object.GetSiblingIndex() == static_cast<int>(siblings) - 1) {
            return;
        }
        Engine::World& world = *object.GetWorld();
        SceneObject& holder = world.CreateObject("TemplateReorder");
        holder.SetActive(false);
        object.SetParent(&holder, false);
        object.SetParent(parent, false);
        world.DestroyImmediate(holder);
    }
};

}  // namespace Shell
