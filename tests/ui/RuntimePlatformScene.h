#pragma once
// The controls layout opened as it starts on one platform: the platform switches act when they
// are created or on their first frame, so every case opens a fresh copy.

#include <gtest/gtest.h>

#include "support/UiScene.h"
#include "ui/RuntimePlatform.h"
#include "ui/UiLayerTypes.h"

namespace Testing {

class RuntimePlatformScene : public ::testing::Test, public UiScene {
protected:
    RuntimePlatformScene() : UiScene("ui_layer/screens", &Ui::RegisterUiLayerTypes) {}

    void OpenOn(Ui::RuntimePlatform::Kind kind) {
        if (root != nullptr)
            world.DestroyImmediate(*root);
        Ui::RuntimePlatform::Set(kind);
        Open("controls");
    }

    [[nodiscard]] bool Active(const std::string& path) const { return At(path).IsActiveSelf(); }
};

}  // namespace Testing
