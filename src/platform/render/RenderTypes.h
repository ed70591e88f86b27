#pragma once
// Registration of the rendering data types (cameras, renderers, meshes, materials, textures,
// render targets) for authored data.

namespace Engine {

void RegisterRenderTypes();

}  // namespace Engine
