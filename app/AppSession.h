#pragma once
// What a run plugs into the world for as long as it lasts: the renderer, the input source and
// the HTTP client. Everything is taken out again before the world goes.

#include <memory>

#include "platform/net/HttpClient.h"

namespace Engine {
class InputSource;
class Renderer;
class World;
}  // namespace Engine

class AppSession {
public:
    AppSession(Engine::World& world, Engine::Renderer& renderer, Engine::InputSource& input);
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // Hands the input over, as a window does to the user once a script has run.
    void SetInput(Engine::InputSource& input);

private:
    Engine::World& world;
    std::unique_ptr<Engine::HttpClient> http;
};
