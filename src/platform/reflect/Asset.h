#pragma once
// A shared authored object with an id ("finish/81", "surface/wall"): loaded once, referenced
// from templates and other assets, never copied by instantiation.

#include <string>

#include "platform/reflect/Object.h"
#include "platform/reflect/TypeInfo.h"

namespace Engine {

class Asset : public Object {
    KORVAN_OBJECT(Asset, Object)
public:
    // The "$id" of the authored file; empty for inline assets owned by another asset.
    std::string id;

protected:
    Asset() = default;
};

}  // namespace Engine
