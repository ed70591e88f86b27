/*
 * Builds list rows by instantiating an entry under its own parent, and fills the labels of a row's
 * children by name.
 */
#include "ui/ListEntries.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"

namespace Ui::ListEntries {

Engine::SceneObject& Copy(Engine::World& world, Engine::SceneObject& source, std::size_t index,
                          float step) {
    Engine::SceneObject& copy = world.Instantiate(source, source.GetParent());
    glm::vec3 place = source.transform.localPosition;
    // Index 0 lands on the source's own place; with a step of 30, index 2 sits 60 lower.
    place.y -= step * static_cast<float>(index);
    copy.transform.SetLocalPosition(place);
    copy.SetActive(true);
    return copy;
}

void SetText(Engine::SceneObject& entry, const char* name, const std::string& text) {
    if (Engine::SceneObject* child = entry.Find(name)) {
        if (auto* label = child->GetComponent<Engine::Label>())
            label->SetText(text);
    }
}

}  // namespace Ui::ListEntries
