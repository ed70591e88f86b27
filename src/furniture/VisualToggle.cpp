#include "furniture/VisualToggle.h"

namespace Furniture {

void VisualToggle::Group::SetActive(bool on) const {
    if (sceneObject)
        sceneObject->SetActive(on);
}

void VisualToggle::SetIndex(int newIndex) {
    index = newIndex;
    for (std::size_t position = 0; position < groups.size(); ++position)
        groups[position].SetActive(static_cast<int>(position) == index);
}

void VisualToggle::NextIndex() {
    const int last = static_cast<int>(groups.size()) - 1;
    SetIndex(index + 1 > last ? 0 : index + 1);
}

void VisualToggle::PreviousIndex() {
    // An empty toggle has no last group to wrap to; it stays at the first position.
    const int last = static_cast<int>(groups.size()) - 1;
    SetIndex(index - 1 < 0 ? (last < 0 ? 0 : last) : index - 1);
}

}  // namespace Furniture
