#pragma once
// The country chosen on the first start, kept between runs in the world's persistent key-value
// store under "korvan_countryID": written only when a country is confirmed, deleted only when
// the user clears it.

#include <optional>

namespace Engine {
class World;
}

namespace Ui {

struct StoredCountry {
    static constexpr const char* kKey = "korvan_countryID";

    // None on a first start (no key, or no store open).
    [[nodiscard]] static std::optional<int> Get(Engine::World& world);
    static void Set(Engine::World& world, int countryID);
    // Logs a notice naming the deleted key.
    static void Clear(Engine::World& world);
};

}  // namespace Ui
