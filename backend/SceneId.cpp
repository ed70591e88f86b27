#include "backend/SceneId.h"

#include <cstdint>
#include <random>

namespace KorvanServer {

std::string SceneId::Generate() {
    static constexpr char digits[] = "0123456789abcdef";
    // Linux's std::random_device reads the kernel's generator, which suits ids that must not be
    // predictable; a seeded engine would not.
    std::random_device source;
    std::string id;
    id.reserve(32);
    for (int word = 0; word < 4; ++word) {
        const auto bits = static_cast<std::uint32_t>(source());
        for (int shift = 28; shift >= 0; shift -= 4) {
            id.push_back(digits[(bits >> shift) & 0x0F]);
        }
    }
    return id;
}

bool SceneId::IsWellFormed(std::string_view id) {
    if (id.empty() || id.size() > maximumLength) {
        return false;
    }
    for (const char c : id) {
        if (c <= 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

}  // namespace KorvanServer
