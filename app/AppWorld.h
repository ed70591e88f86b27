#pragma once
// The configurator's world as the application runs it: every layer's types registered, the
// deployment settings in the server session, the authored data loaded, and the scene built from
// it (pointer router and shell first, then the room with its walls, floor, light and camera,
// then the screens, which start with the loading screen).

#include <memory>
#include <string>

#include "platform/authored/AssetDatabase.h"
#include "platform/scene/World.h"

struct AppOptions;

class AppWorld {
public:
    // The templates the scene is built from, in this order: the pointer router runs before the
    // orbit camera in every frame, so a product press locks the camera before it can turn.
    static constexpr const char* kSceneTemplate = "configurator_scene";
    static constexpr const char* kRoomTemplate = "room";

    struct CreateResult;
    [[nodiscard]] static CreateResult Create(const AppOptions& options);
    // Every layer's types for authored data; tools that read the catalogue register the same.
    static void RegisterAllTypes();

    ~AppWorld();
    AppWorld(const AppWorld&) = delete;
    AppWorld& operator=(const AppWorld&) = delete;

    [[nodiscard]] Engine::World& GetWorld() { return *world; }
    [[nodiscard]] const Engine::AssetDatabase& GetAssets() const { return assets; }

private:
    AppWorld();
    [[nodiscard]] std::string Build(const AppOptions& options);

    Engine::AssetDatabase assets;
    std::unique_ptr<Engine::World> world;
};

struct AppWorld::CreateResult {
    std::unique_ptr<AppWorld> app;
    // Why the world could not be built: settings, authored data or a missing template.
    std::string error;

    explicit operator bool() const { return app != nullptr; }
};
