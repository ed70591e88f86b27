#pragma once
// Copies the authored fields of one object onto another of the same type, through the field
// declarations, so template instantiation needs no per-type code.

#include <functional>

namespace Engine {

class Object;

// `remap` may redirect reference targets (into a copied tree); without it references are kept.
void CopyFields(Object& source, Object& destination,
                const std::function<Object*(Object*)>& remap = {});

}  // namespace Engine
