/*
 * Maintains the tree of scene objects. A parent owns its children and a world owns its roots,
 * while the parent and world pointers only point back. AdoptChild, SetParent and AddComponent
 * first put the links right and then, inside a world, have it update its records and activation;
 * in a template that second step is skipped. Activity and pending destruction are worked out by
 * walking up the parents on each query, so moving a subtree leaves no stored answer to correct.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace Engine {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject::~SceneObject() {
    Invalidate();
    // Components go before children so a component never outlives the objects it may point at
    // through raw back-pointers.
    components.clear();
    children.clear();
}

void SceneObject::VisitFields(FieldVisitor& visitor) {
    visitor("name", name);
    visitor("active", activeSelf);
    visitor("layer", layer);
    visitor("position", transform.storedPosition);
    visitor("rotation", transform.storedRotation);
    visitor("scale", transform.storedScale);
    // A loader may have set the pose in place.
    transform.Moved();
}

// One inactive object on the way up is enough to make everything below it inactive.
bool SceneObject::IsActiveInHierarchy() const {
    for (const SceneObject* node = this; node != nullptr; node = node->parent) {
        if (!node->activeSelf) {
            return false;
        }
    }
    return true;
}

bool SceneObject::IsDestroyPendingInHierarchy() const {
    for (const SceneObject* node = this; node != nullptr; node = node->parent) {
        if (node->destroyRequested) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    // Changed before the world is told, so the refresh sees the new state.
    activeSelf = active;
    if (world) {
        world->RefreshActivation(*this);
    }
}

void SceneObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Error("SceneObject::SetLayer(): layer " + std::to_string(value) + " is outside 0..31",
                   this);
        return;
    }
    layer = value;
}

// The range check runs for each node, so a bad value logs one error per object and changes none of
// them.
void SceneObject::SetLayerRecursively(int value) {
    ForEachInTree([value](SceneObject& node) { node.SetLayer(value); });
}

SceneObject& SceneObject::GetRoot() {
    SceneObject* node = this;
    while (node->parent) {
        node = node->parent;
    }
    return *node;
}

int SceneObject::GetSiblingIndex() const {
    if (!parent) {
        // The root of a template has no list of siblings to search, so it reports 0.
        if (!world)
            return 0;
        world->CompactRoots();
        for (std::size_t i = 0; i < world->roots.size(); ++i) {
            if (world->roots[i].get() == this)
                return static_cast<int>(i);
        }
        return 0;
    }
    for (std::size_t i = 0; i < parent->children.size(); ++i) {
        if (parent->children[i].get() == this)
            return static_cast<int>(i);
    }
    return 0;
}

SceneObject& SceneObject::CreateChild(std::string childName) {
    return AdoptChild(std::make_unique<SceneObject>(std::move(childName)));
}

SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    // Taken before the move below, which leaves child empty.
    SceneObject& adopted = *child;
    child->parent = this;
    children.push_back(std::move(child));
    // The whole subtree must know its world before it is registered, and activation is refreshed
    // only after that.
    if (world) {
        adopted.SetWorldRecursively(world);
        world->RegisterTree(adopted);
        world->RefreshActivation(adopted);
    }
    return adopted;
}

// Starts at the parent, so an object is not its own ancestor; SetParent tests that case
// separately.
bool SceneObject::IsAncestorOf(const SceneObject& other) const {
    for (const SceneObject* node = other.parent; node != nullptr; node = node->parent) {
        if (node == this)
            return true;
    }
    return false;
}

// Matches one name per level: "Panel/Title" looks for a child "Panel" and then searches it for
// "Title". Without a slash, head is the whole path.
SceneObject* SceneObject::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children) {
        if (child->name == head) {
            if (slash == std::string_view::npos)
                return child.get();
            // Siblings may share a name, so when the rest of the path is not under this one the
            // search goes on to the next.
            if (SceneObject* found = child->Find(path.substr(slash + 1)))
                return found;
        }
    }
    return nullptr;
}

bool SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
    // Already there, so the object also keeps its place among its siblings.
    if (newParent == parent) {
        return true;
    }
    // Moving an object below itself would make the tree own itself, and the walks up the parents
    // would never end.
    if (newParent && (newParent == this || IsAncestorOf(*newParent))) {
        Log::Error(
            "SceneObject::SetParent(): the new parent is this object or one of its "
            "descendants",
            this);
        return false;
    }
    if (newParent && newParent->world != world) {
        Log::Error(
            "SceneObject::SetParent(): the new parent is in another world (or is a "
            "template); instantiate a copy there instead",
            this);
        return false;
    }
    if (!newParent && !world) {
        Log::Error(
            "SceneObject::SetParent(): a template object cannot become a root; give it a "
            "parent in its template",
            this);
        return false;
    }

    // Read while the old parent is still linked, since the world pose depends on the ancestors.
    const glm::vec3 position = transform.GetPosition();
    const glm::quat rotation = transform.GetRotation();
    const glm::vec3 lossyScale = transform.GetLossyScale();

    auto& oldSiblings = parent ? parent->children : world->roots;
    auto it = std::find_if(oldSiblings.begin(), oldSiblings.end(),
                           [this](const auto& sibling) { return sibling.get() == this; });
    // Ownership is taken out before the erase, which would otherwise destroy this object. It is
    // then appended, so it becomes the last sibling.
    std::unique_ptr<SceneObject> self = std::move(*it);
    oldSiblings.erase(it);
    // Root positions moved.
    if (world)
        world->rootSlotsValid = false;
    parent = newParent;
    (newParent ? newParent->children : world->roots).push_back(std::move(self));

    // Runs after the relink so that the setters work against the new parent. Without it the local
    // pose stays and the object shifts with its new ancestors.
    if (keepWorldPose) {
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->transform.GetLossyScale() : glm::vec3(1);
        // A world scale of 2 under a parent scaled by 4 needs a local scale of 0.5.
        transform.SetLocalScale(lossyScale / parentScale);
    }
    if (world) {
        // Under another parent, the world pose follows other ancestors.
        world->NoteMoved(*this);
        // The new ancestors may be active where the old ones were not, or the reverse.
        world->RefreshActivation(*this);
    }
    return true;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    // The owner is set before registration because the component finds its world and transform
    // through it.
    component->object = this;
    components.push_back(std::move(component));
    if (world) {
        world->Register(added);
        world->RefreshComponent(added);
    }
    return added;
}

// Sets only the back-pointers; registering the tree is left to the caller.
void SceneObject::SetWorldRecursively(World* newWorld) {
    ForEachInTree([newWorld](SceneObject& node) { node.world = newWorld; });
}

}  // namespace Engine
