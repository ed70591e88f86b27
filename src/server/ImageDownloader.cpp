/*
 * Fetches a picture by running a texture request without a form on the shared task runner.
 * Download starts DownloadTask there; another task can also await DownloadTask directly.
 */
#include "server/ImageDownloader.h"

#include <optional>
#include <utility>

#include "server/Extensions.h"

namespace Ostrum::ServerUtilities {

Engine::TaskHandle ImageDownloader::Download(Engine::World& world, std::string url,
                                             PictureHandler onSuccess, FailHandler onFail) {
    return Extensions::RunTask(
        world, DownloadTask(world, std::move(url), std::move(onSuccess), std::move(onFail)));
}

Engine::Task ImageDownloader::DownloadTask(Engine::World& world, std::string url,
                                           PictureHandler onSuccess, FailHandler onFail) {
    // Awaits the task itself because DownloadTextureRequest would refuse an empty success handler.
    co_await Extensions::TextureRequestTask(world, std::nullopt, std::move(url), false,
                                            std::move(onFail), std::move(onSuccess), {});
}

}  // namespace Ostrum::ServerUtilities
