/*
 * Makes list entries by cloning a template entry. The template fills its unset widget references
 * from its children and hides itself on creation. CreateCopy clones it, clears the template mark
 * on the clone and only then activates it; the caller keeps the returned entries and hands them to
 * RemoveCopies when the list is rebuilt.
 */
#include "ui/MaterialButton.h"

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Sprite.h"

namespace Ui {

namespace {

template <class T>
void TakeDefault(Engine::Ref<T>& field, const Engine::SceneObject& object) {
    // A reference set in the layout wins; the search only fills an empty one.
    if (!field) {
        field = object.GetComponentInChildren<T>(true);
    }
}

// The component of `copy` that stands where `original` stands on `source`.
MaterialButton* Counterpart(const MaterialButton& original, const Engine::SceneObject& copy) {
    const Engine::SceneObject& source = original.GetObject();
    // Matches by position, since one object may carry several of these components: the original at
    // index 2 gives the copy's component at index 2. The first MaterialButton is the fallback when
    // the original is not found.
    for (std::size_t i = 0; i < source.GetComponentCount() && i < copy.GetComponentCount(); ++i) {
        if (&source.GetComponentAt(i) == &original) {
            return dynamic_cast<MaterialButton*>(&copy.GetComponentAt(i));
        }
    }
    return copy.GetComponent<MaterialButton>();
}

}  // namespace

void MaterialButton::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("button", button);
    visitor("sprite", sprite);
    visitor("label", label);
    visitor("texture", texture);
    visitor("template", isTemplate);
}

void MaterialButton::OnCreate() {
    TakeDefaultWidgets();
    if (isTemplate) {
        GetObject().SetActive(false);
    }
}

void MaterialButton::TakeDefaultWidgets() {
    const Engine::SceneObject& object = GetObject();
    TakeDefault(button, object);
    TakeDefault(sprite, object);
    TakeDefault(label, object);
    TakeDefault(texture, object);
}

MaterialButton* MaterialButton::CreateCopy() {
    return CreateCopy(GetObject().GetParent());
}

MaterialButton* MaterialButton::CreateCopy(Engine::SceneObject* parent) {
    Engine::World* world = GetWorld();
    if (!world) {
        Engine::Log::Error("MaterialButton::CreateCopy(): " + GetObject().name +
                               " is part of a template, not of a scene; copy an entry of an "
                               "instantiated layout",
                           this);
        return nullptr;
    }
    const Engine::SceneObject& source = GetObject();
    // Copies of a template start inactive, so their created hooks run once the copy is marked
    // as a shown entry.
    Engine::SceneObject& copy = world->Instantiate(source, parent);
    copy.transform.SetLocalPosition(source.transform.localPosition);
    copy.transform.SetLocalScale(source.transform.localScale);
    MaterialButton* entry = Counterpart(*this, copy);
    // The mark must be cleared before SetActive, because OnCreate hides an object that still
    // counts as a template.
    if (entry) {
        entry->isTemplate = false;
    }
    copy.SetActive(true);
    return entry;
}

void MaterialButton::RemoveCopies(std::vector<Engine::Ref<MaterialButton>>& copies) {
    for (const Engine::Ref<MaterialButton>& copy : copies) {
        // Entries that are already gone or have no world are skipped, and the list is emptied in
        // either case.
        if (copy && copy->GetWorld()) {
            copy->GetObject().SetActive(false);
            copy->GetWorld()->Destroy(copy->GetObject());
        }
    }
    copies.clear();
}

}  // namespace Ui
