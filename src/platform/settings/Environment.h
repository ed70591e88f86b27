#pragma once
// Reads environment variables through a replaceable lookup, so settings and storage can be tested
// with a plain map instead of the process environment.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Environment {
public:
    // No value means the variable is not set; an empty text means it is set to nothing.
    using Lookup = std::function<std::optional<std::string>(std::string_view name)>;

    explicit Environment(Lookup lookup);

    // The environment this process was started with.
    [[nodiscard]] static Environment Process();
    // Exactly the given variables and no others.
    [[nodiscard]] static Environment FromMap(
        std::map<std::string, std::string, std::less<>> values);

    [[nodiscard]] std::optional<std::string> Get(std::string_view name) const;

private:
    Lookup lookup;
};

}  // namespace Engine
