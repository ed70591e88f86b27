#pragma once
// An authored object that the resource lookup registers under its own key (a product key, a
// finish id). The key "ignore" keeps the object out of the registry.

#include <string>

namespace StandardConfigurator {

class IResource {
public:
    static constexpr const char* kIgnoreKey = "ignore";

    virtual ~IResource() = default;
    [[nodiscard]] virtual std::string GetKey() const = 0;
};

}  // namespace StandardConfigurator
