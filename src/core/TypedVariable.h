#pragma once
// Values that are either a constant or a shared authored variable, so that many components can
// share one list (a snap point's allowed products).

#include <vector>

#include "platform/reflect/Asset.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/Ref.h"

namespace StandardConfigurator {

class Product;

// A shared asset holding one value.
template <class T>
class TypedVariable : public Engine::Asset {
public:
    T value{};

    void VisitFields(Engine::FieldVisitor& visitor) override {
        Asset::VisitFields(visitor);
        visitor("value", value);
    }
};

// The common non-generic base of every typed reference; carries nothing.
struct TypedReferenceBase {};

// A constant or a reference to a shared variable of the same value type.
template <class T, class V>
struct TypedReference : TypedReferenceBase {
    bool useConstant = true;
    T constantValue{};
    Engine::Ref<V> variable;

    // The constant, or the variable's value (an empty value when the variable is unset).
    [[nodiscard]] const T& Value() const {
        static const T empty{};
        if (useConstant)
            return constantValue;
        return variable ? variable->value : empty;
    }
    // Stores a constant and switches to it.
    void SetValue(T value) {
        constantValue = std::move(value);
        useConstant = true;
    }

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("useConstant", useConstant);
        visitor("constantValue", constantValue);
        visitor("variable", variable);
    }
};

class ProductArrayVariable final : public TypedVariable<std::vector<Engine::Ref<Product>>> {
    KORVAN_OBJECT(ProductArrayVariable, Engine::Asset)
};

using ProductArrayReference =
    TypedReference<std::vector<Engine::Ref<Product>>, ProductArrayVariable>;

}  // namespace StandardConfigurator
