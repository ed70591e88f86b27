#pragma once
// What the AR camera draws: the camera picture on a layer of its own, and the products only
// while a marker is recognised, so furniture never floats over a picture it is not placed in.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {
class Camera;
}  // namespace Engine

namespace Ar {

class ArCamera : public Engine::Component {
    KORVAN_OBJECT(ArCamera, Engine::Component)
public:
    Engine::Ref<Engine::Camera> camera;
    // The layers that hold products.
    int productLayers = 0;
    // The layer only the AR camera draws: the camera picture goes there.
    int arCameraLayer = 0;
    // Set once the runtime's video background was found and put on arCameraLayer.
    bool fixedVideoBackground = false;

    // enabled, camera, productLayers, arCameraLayer.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The AR camera created last that still exists, or none.
    [[nodiscard]] static ArCamera* GetInstance() { return instance.Get(); }

    // Adds productLayers to the camera's layers when on, takes them out when off; other layers
    // stay as they are.
    void RenderProducts(bool on);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    static Engine::Ref<ArCamera> instance;
};

}  // namespace Ar
