#pragma once
// Sends forms to the configurator server inside resumable tasks and checks the reply envelope;
// computes the digests requests are signed with. Every request task runs on the world's
// TaskRunner, advances once per frame and calls at most one of its two handlers.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"
#include "platform/reflect/Ref.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScheduler.h"
#include "server/RequestHandlers.h"
#include "server/WWWFormPlus.h"

namespace Engine {
class HttpTransfer;
class World;
}  // namespace Engine

namespace Ostrum::ServerUtilities {

class TaskRunner;

class Extensions {
public:
    // Starts the task on the world's TaskRunner, first creating the runner (a scene object
    // "[TaskRunner]") when there is none in this world or the last one was destroyed.
    static Engine::TaskHandle RunTask(Engine::World& world, Engine::Task task);
    [[nodiscard]] static TaskRunner& GetTaskRunner(Engine::World& world);

    // Without a form the request is a GET, else a POST of the form. The success handler is
    // required; absent failure and progress handlers are not called.
    static Engine::TaskHandle Request(Engine::World& world, std::optional<WWWFormPlus> form,
                                      std::string url, FailHandler onFail, SuccessHandler onSuccess,
                                      ProgressHandler onProgress = {});
    static Engine::TaskHandle DownloadRequest(Engine::World& world, std::optional<WWWFormPlus> form,
                                              std::string url, FailHandler onFail,
                                              TextHandler onSuccess,
                                              ProgressHandler onProgress = {});
    // The reply read as a record T: members matched by name, absent ones keep their defaults,
    // others (the envelope's too) are ignored. A T with AfterRead() has it called after reading.
    template <class T>
    static Engine::TaskHandle DownloadJsonRequest(Engine::World& world,
                                                  std::optional<WWWFormPlus> form, std::string url,
                                                  FailHandler onFail,
                                                  std::function<void(T)> onSuccess,
                                                  ProgressHandler onProgress = {});
    template <class T>
    static Engine::TaskHandle DownloadRequest(Engine::World& world, std::optional<WWWFormPlus> form,
                                              std::string url, FailHandler onFail,
                                              std::function<void(T)> onSuccess,
                                              ProgressHandler onProgress = {}) {
        return DownloadJsonRequest<T>(world, std::move(form), std::move(url), std::move(onFail),
                                      std::move(onSuccess), std::move(onProgress));
    }
    // The reply is a PNG or JPEG picture; no envelope. `nonReadable` keeps its pixels on the GPU
    // only.
    static Engine::TaskHandle DownloadTextureRequest(Engine::World& world,
                                                     std::optional<WWWFormPlus> form,
                                                     std::string url, bool nonReadable,
                                                     FailHandler onFail, PictureHandler onSuccess,
                                                     ProgressHandler onProgress = {});

    // The tasks the operations above start.
    [[nodiscard]] static Engine::Task RequestTask(Engine::World& world,
                                                  std::optional<WWWFormPlus> form, std::string url,
                                                  FailHandler onFail, TextHandler onSuccess,
                                                  ProgressHandler onProgress);
    [[nodiscard]] static Engine::Task TextureRequestTask(
        Engine::World& world, std::optional<WWWFormPlus> form, std::string url, bool nonReadable,
        FailHandler onFail, PictureHandler onSuccess, ProgressHandler onProgress);

    // The checks that end the two tasks.
    static void ValidateRequest(const Engine::HttpTransfer& request, const FailHandler& onFail,
                                const TextHandler& onSuccess);
    static void ValidateTextureRequest(const Engine::HttpTransfer& request,
                                       const FailHandler& onFail, const PictureHandler& onSuccess,
                                       bool nonReadable);

    // 32 lower-case hex digits of the MD5 digest of the text's ASCII form (other characters
    // count as "?").
    [[nodiscard]] static std::string MD5Hash(std::string_view text);
    // 64 lower-case hex digits, or with `base64` the 44-character Base64 of the 32 bytes.
    [[nodiscard]] static std::string SHA256Hash(std::string_view text, bool base64);

    // A validated reply as a record of type T; members of the wrong type are logged as warnings
    // naming `source`.
    template <class T>
    [[nodiscard]] static T ReadRecord(std::string_view reply, std::string_view source);

private:
    [[nodiscard]] static bool RequireSuccessHandler(bool given, const char* method);

    static Engine::Ref<TaskRunner> taskRunner;
};

template <class T>
Engine::TaskHandle Extensions::DownloadJsonRequest(Engine::World& world,
                                                   std::optional<WWWFormPlus> form, std::string url,
                                                   FailHandler onFail,
                                                   std::function<void(T)> onSuccess,
                                                   ProgressHandler onProgress) {
    if (!RequireSuccessHandler(static_cast<bool>(onSuccess), "DownloadJsonRequest")) {
        return {};
    }
    TextHandler readRecord = [onSuccess = std::move(onSuccess),
                              source = url](const std::string& reply) {
        onSuccess(ReadRecord<T>(reply, source));
    };
    return RunTask(world, RequestTask(world, std::move(form), std::move(url), std::move(onFail),
                                      std::move(readRecord), std::move(onProgress)));
}

template <class T>
T Extensions::ReadRecord(std::string_view reply, std::string_view source) {
    T record{};
    Engine::JsonReadOptions options;
    options.sourceName = std::string(source);
    const Engine::JsonReadResult result = Engine::ReadJson(reply, record, options);
    for (const std::string& warning : result.warnings) {
        Engine::Log::Warning(warning);
    }
    if constexpr (requires { record.AfterRead(); }) {
        record.AfterRead();
    }
    return record;
}

}  // namespace Ostrum::ServerUtilities
