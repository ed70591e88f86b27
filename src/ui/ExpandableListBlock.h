#pragma once
// An entry of an expandable list that measures itself (the inspector's finish blocks): an open
// list pushes its later siblings down by the heights of its blocks, and lays out each block's
// own grid again once it has opened.

namespace Ui {

class ExpandableListBlock {
public:
    virtual ~ExpandableListBlock() = default;

    // Virtual pixels the block takes in the list.
    [[nodiscard]] virtual float GetHeight() const = 0;
    virtual void RepositionGrid() = 0;
};

}  // namespace Ui
