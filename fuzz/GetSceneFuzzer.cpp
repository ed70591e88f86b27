// The scene download endpoint; the input is its form body.

#include "ServerFixture.h"
#include "backend/SceneEndpoints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return KorvanFuzz::FuzzFormHandler(data, size, &KorvanServer::SceneEndpoints::GetScene,
                                       "sceneID");
}
