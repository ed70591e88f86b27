#pragma once
// One product of a saved scene: its template key, its finishes and where it stands. The same
// record is authored inside furniture templates, where the support index names earlier records
// of the same list.

#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"

namespace Furniture {

// A position on a surface, in metres from the surface's centre.
struct SerializedPosition {
    float x = 0;
    float y = 0;

    void VisitFields(Engine::FieldVisitor& visitor);
};

struct SerializedProduct {
    // The key "ignore" marks a record that loading skips.
    std::string productKey;
    // A single finish id of the older format; written empty.
    std::string materialKey;
    // The finish id per material group; an empty text for an empty group.
    std::vector<std::string> materialKeys;
    // The index of the supporting record; -1 for a wall or floor of the room.
    int suppProductIndex = -1;
    // The id of the snap point taken on the support; -1 for none.
    int suppAttachId = -1;
    // The position of that point in the support's point list, from the older format.
    int suppAttachIndex = -1;
    SerializedPosition localPos;
    bool flipped = false;
    int visualToggleIndex = 0;
    // Which surface a sliding product stands on: its index among the surfaces that take the
    // product, of the room (no support) or of the support, in the order the scene lists them;
    // -1 for a product that does not slide, and in documents written before it was kept, which
    // load onto the first such surface.
    int surfaceIndex = -1;

    void VisitFields(Engine::FieldVisitor& visitor);
};

}  // namespace Furniture
