#pragma once
// Carried by a list whose plain entries take no room below it (the accessory selector's): when
// it opens it pushes its later siblings only by its finish blocks and its warning.

namespace Ui {

class UnmeasuredListMarker {
public:
    virtual ~UnmeasuredListMarker() = default;
};

}  // namespace Ui
