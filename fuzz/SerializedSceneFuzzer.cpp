// The configurator's reader of saved scenes; what it reads must write and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/SerializedScene.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetEchoToStandardError(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Persistence::SerializedScene;
    SerializedScene scene;
    if (!SerializedScene::FromJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                   scene)) {
        return 0;
    }
    const std::string written = scene.ToJson();
    SerializedScene again;
    if (!SerializedScene::FromJson(written, again) || again.ToJson() != written) {
        std::abort();
    }
    return 0;
}
