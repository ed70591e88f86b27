#pragma once
// A table layout that can start its content flush with the table's origin: with
// removeFirstSpace the padding before the first row and column is left out, so the first cell
// touches the origin while neighbouring cells stay two paddings apart.

#include <vector>

#include "platform/ui/Table.h"

namespace Ui {

class UITablePlus : public Engine::Table {
    KORVAN_OBJECT(UITablePlus, Engine::Table)
public:
    bool removeFirstSpace = true;

    // The table's fields, then removeFirstSpace.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Reposition() override;
    // Places the listed children in cells of their column's width and their row's height.
    void BetterRepositionVariableSize(const std::vector<Engine::SceneObject*>& children);
};

}  // namespace Ui
