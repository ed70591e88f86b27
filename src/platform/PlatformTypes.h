#pragma once
// The engine layer's reflected types: one call registers every component and asset type of its
// sub-folders by name, so authored data can name them.

namespace Engine {

void RegisterPlatformTypes();

}  // namespace Engine
