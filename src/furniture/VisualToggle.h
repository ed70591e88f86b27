#pragma once
// A product's authored visual variants (say with and without an optional part), of which one is
// shown at a time; the inspector steps through them and saved scenes keep the chosen index.

#include <vector>

#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Furniture {

struct VisualToggle {
    // One variant: an object of the product's hierarchy, shown while the variant is chosen.
    struct Group {
        Engine::Ref<Engine::SceneObject> sceneObject;

        // Shows or hides the variant's object; a group without one does nothing.
        void SetActive(bool on) const;

        void VisitFields(Engine::FieldVisitor& visitor) { visitor("sceneObject", sceneObject); }
    };

    std::vector<Group> groups;
    // The chosen variant.
    int index = 0;

    // More than one variant to choose from.
    [[nodiscard]] bool HasOptions() const { return groups.size() > 1; }
    // Shows exactly the group at `index`; an index outside the groups hides them all.
    void SetIndex(int index);
    // The following variant, the first one after the last.
    void NextIndex();
    // The preceding variant, the last one before the first.
    void PreviousIndex();

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("groups", groups);
        visitor("index", index);
    }
};

}  // namespace Furniture
