#pragma once
// Registers the server layer's component and asset types by name for authored data.

namespace Server {

void RegisterServerTypes();

}  // namespace Server
