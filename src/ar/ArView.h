#pragma once
// The configurator's two views, switched by the AR button and the series menu: the room through
// the orbit camera, or the camera picture through the AR camera with the furniture on the
// recognised marker.

namespace Engine {
class SceneObject;
class World;
}  // namespace Engine

namespace Ar {

class ArView {
public:
    // `authored` when given, else the object of the world's AR camera (ArCamera; switched off
    // outside AR, so it may never have run), else none.
    [[nodiscard]] static Engine::SceneObject* FindArCamera(const Engine::World& world,
                                                           Engine::SceneObject* authored);
    // Starts the AR runtime on the AR camera's object unless it runs already; false when it
    // could not start (no camera), which it logs.
    static bool InitializeTracking(Engine::SceneObject* arCamera);
    // The room hidden, the overlay shown, the AR camera on and the orbit camera off.
    static void ShowAr(Engine::SceneObject* arCamera);
    // The room shown, the overlay hidden, the AR camera off and the orbit camera on.
    static void ShowRoom(Engine::SceneObject* arCamera);

private:
    static void SwitchTo(bool ar, Engine::SceneObject* arCamera);
};

}  // namespace Ar
