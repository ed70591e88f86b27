#pragma once
// Marks a field as a number that identifies its component within its product, for the asset
// editor. It is the field's own type under another name, so it changes nothing at run time.

namespace Furniture {

template <class T>
using KorvanIDAttribute = T;

}  // namespace Furniture
