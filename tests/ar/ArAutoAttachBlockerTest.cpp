#include "ar/ArAutoAttachBlocker.h"

#include <gtest/gtest.h>

#include "platform/ar/ArSession.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoaded.h"
#include "platform/scene/SceneObject.h"
#include "support/TestWorld.h"

namespace {

// Without the blocker the runtime takes the main camera once the scene has loaded; with it the
// main camera stays as it is, and the blocker is gone.
TEST(ArAutoAttachBlockerTest, KeepsTheRuntimeOffTheMainCamera) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "not blocked");
        Testing::TestWorld scene;
        Engine::SceneObject& main = scene.world.CreateObject("Main Camera");
        main.AddComponent<Engine::Camera>().isMain = true;
        if (blocked) {
            scene.world.CreateObject("scene").AddComponent<Ar::ArAutoAttachBlocker>();
        }
        Engine::SceneLoaded().Invoke(scene.world);
        scene.Frame();
        EXPECT_EQ(main.GetComponent<Engine::ArSession>() != nullptr, !blocked);
        EXPECT_EQ(scene.world.FindFirst<Ar::ArAutoAttachBlocker>(true), nullptr);
    }
}

}  // namespace
