#pragma once
// Where a clicked furniture product is opened: the product inspector of the UI implements this
// and registers itself.

#include "furniture/RegisteredInstance.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Furniture {

class ProductSelection : public RegisteredInstance<ProductSelection> {
public:
    virtual ~ProductSelection() = default;

    virtual void OnClickProduct(KorvanProduct& product) = 0;
};

}  // namespace Furniture
