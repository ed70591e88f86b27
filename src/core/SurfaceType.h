#pragma once
// An identity token for a kind of placement surface (a wall, the floor, a table top); compared
// by reference.

#include "platform/reflect/Asset.h"

namespace StandardConfigurator {

class SurfaceType final : public Engine::Asset {
    KORVAN_OBJECT(SurfaceType, Engine::Asset)
};

}  // namespace StandardConfigurator
