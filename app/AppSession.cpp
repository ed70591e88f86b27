/*
 * Connects a renderer, an input source and an HTTP client to a world on construction and
 * disconnects them on destruction. The session owns only the HTTP client; the world, renderer and
 * input source belong to the caller and must outlive it.
 */
#include "AppSession.h"

#include "platform/input/Input.h"
#include "platform/net/WorldHttp.h"
#include "platform/render/WorldRendering.h"

AppSession::AppSession(Engine::World& world_, Engine::Renderer& renderer,
                       Engine::InputSource& input)
    : world(world_), http(Engine::HttpClient::CreatePlatformClient()) {
    Engine::WorldRendering::Of(world).SetRenderer(&renderer);
    Engine::Input::Of(world).SetSource(&input);
    Engine::WorldHttp::Of(world).Install(http.get());
}

// This body runs before the members are destroyed, so the world lets go of the HTTP client before
// `http` frees it.
AppSession::~AppSession() {
    Engine::WorldHttp::Of(world).Install(nullptr);
    Engine::Input::Of(world).SetSource(nullptr);
    Engine::WorldRendering::Of(world).SetRenderer(nullptr);
}

void AppSession::SetInput(Engine::InputSource& input) {
    Engine::Input::Of(world).SetSource(&input);
}
