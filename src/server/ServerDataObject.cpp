/*
 * Supplies the shorter forms of Download(), which all end in the four-argument virtual one that
 * subclasses implement.
 */
#include "server/ServerDataObject.h"

#include <utility>

#include "platform/log/Log.h"

namespace Server {

void ServerDataObject::Download(Engine::World& world, FailHandler onFail,
                                SuccessHandler onSuccess) {
    Download(world, std::move(onFail), std::move(onSuccess), {});
}

void ServerDataObject::Download(Engine::World& world, std::function<void(bool)> onFinish) {
    // Goes through the three-argument form, so no progress is reported. Each handler holds its own
    // copy of onFinish.
    Download(
        world,
        [onFinish](const std::string& error) {
            Engine::Log::Warning(error);
            if (onFinish) {
                onFinish(false);
            }
        },
        [onFinish] {
            if (onFinish) {
                onFinish(true);
            }
        });
}

}  // namespace Server
