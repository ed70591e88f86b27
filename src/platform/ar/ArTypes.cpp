#include "platform/ar/ArTypes.h"

#include "platform/ar/VideoBackground.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {

void RegisterArTypes() {
    TypeRegistry::Instance().Register<VideoBackground>();
}

}  // namespace Engine
