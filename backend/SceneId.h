#pragma once
// Scene ids: 128 random bits as 32 lower-case hexadecimal digits, so that nobody can reach a
// customer's scene by counting or guessing.

#include <string>
#include <string_view>

namespace KorvanServer {

class SceneId {
public:
    static constexpr std::size_t maximumLength = 128;

    [[nodiscard]] static std::string Generate();
    // What getScene accepts before looking anything up: 1 to 128 printable ASCII characters
    // without blanks (gallery ids are chosen by hand, stored ones are generated).
    [[nodiscard]] static bool IsWellFormed(std::string_view id);
};

}  // namespace KorvanServer
