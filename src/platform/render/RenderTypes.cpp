/*
 * Adds the rendering types to the process's shared TypeRegistry in a single call. A new rendering
 * type needs its own line in the function below to be registered along with the others.
 */
#include "platform/render/RenderTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace Engine {

void RegisterRenderTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<Camera>();
    registry.Register<MeshRenderer>();
    registry.Register<Light>();
    registry.Register<Mesh>();
    registry.Register<Material>();
    registry.Register<Texture>();
    registry.Register<RenderTarget>();
}

}  // namespace Engine
