#pragma once
// A finish substitution: a finish `src` reaching a product from another product arrives as
// `dst`.

#include "furniture/KorvanMaterial.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/Ref.h"

namespace Furniture {

struct MaterialReroute {
    Engine::Ref<KorvanMaterial> src;
    Engine::Ref<KorvanMaterial> dst;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("src", src);
        visitor("dst", dst);
    }
};

}  // namespace Furniture
