/*
 * Enters the server layer's types in the engine's shared type registry, in one call.
 */
#include "server/ServerTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "server/Dealer.h"
#include "server/Gallery.h"
#include "server/Languages.h"
#include "server/LogoResources.h"
#include "server/ServerDataDownloader.h"
#include "server/TaskRunner.h"

namespace Server {

// A new component or asset type of this layer needs its own line here before authored data can
// name it.
void RegisterServerTypes() {
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<ServerDataObject>();
    registry.Register<Dealer>();
    registry.Register<Gallery>();
    registry.Register<Languages>();
    registry.Register<LogoResources>();
    registry.Register<ServerDataDownloader>();
    registry.Register<Ostrum::ServerUtilities::TaskRunner>();
}

}  // namespace Server
