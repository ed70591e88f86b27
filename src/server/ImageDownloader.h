#pragma once
// Fetches plain pictures by address with a GET (no form, no envelope): dealer logos, splash
// pictures, gallery thumbnails. The picture is an ordinary readable RGBA texture; the engine
// keeps no block-compressed formats, so pictures are not recompressed on load.

#include <string>

#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScheduler.h"
#include "server/RequestHandlers.h"

namespace Engine {
class World;
}

namespace Ostrum::ServerUtilities {

class ImageDownloader {
public:
    // Either handler may be absent.
    static Engine::TaskHandle Download(Engine::World& world, std::string url,
                                       PictureHandler onSuccess, FailHandler onFail);
    [[nodiscard]] static Engine::Task DownloadTask(Engine::World& world, std::string url,
                                                   PictureHandler onSuccess, FailHandler onFail);
};

}  // namespace Ostrum::ServerUtilities
