#pragma once
// Registration of the rendering data types (cameras, renderers, lights, meshes, materials,
// textures, render targets) for authored data.

namespace Engine {

void RegisterRenderTypes();

}  // namespace Engine
