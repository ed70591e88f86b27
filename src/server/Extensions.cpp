/*
 * Turns an optional form and an address into a transfer, waits for it inside a task and hands the
 * outcome to a handler. The public starters first refuse an empty success handler, then run
 * RequestTask or TextureRequestTask on the task runner. Both tasks send, wait and end in their
 * Validate method: text replies go through the envelope check, pictures through the decoder. The
 * one piece of shared state is the runner reference, renewed when the world differs or the runner
 * is going away.
 */
#include "server/Extensions.h"

#include "platform/codec/Digest.h"
#include "platform/codec/Image.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/WorldHttp.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "server/TaskRunner.h"
#include "server/WebResponseMsg.h"

namespace Ostrum::ServerUtilities {

// One slot for all worlds: asking for a runner in another world points it at a new runner, while
// the earlier object stays in its own world.
Engine::Ref<TaskRunner> Extensions::taskRunner;

namespace {

// Goes both to the log and to the failure handler, so callers may see exactly this text as the
// error.
constexpr const char* missingEnvelope = "WebResponsMsg not found in JSON result";

// An absent form and an empty one differ: no form gives a GET, a form without fields still gives a
// POST.
Engine::HttpRequest BuildRequest(const std::optional<WWWFormPlus>& form, std::string url) {
    if (!form) {
        return Engine::HttpRequest::Get(std::move(url));
    }
    return Engine::HttpRequest::Post(std::move(url), form->ToHttpForm());
}

// Without a progress handler the task sleeps until the request completes; with one it reports
// the download progress once per frame, starting in the frame the request was sent.
Engine::Task WaitForCompletion(std::shared_ptr<Engine::HttpTransfer> request,
                               ProgressHandler onProgress) {
    if (!onProgress) {
        if (!request->IsDone()) {
            co_await *request;
        }
        co_return;
    }
    // Progress is reported before each wait, so a transfer that is already complete skips the loop
    // and reports 1.0 alone.
    while (!request->IsDone()) {
        onProgress(static_cast<float>(request->GetProgress()));
        co_await Engine::NextFrame();
    }
    // The loop tests completion, not success: 1.0 comes before the reply is checked and may still
    // be followed by the failure handler.
    onProgress(1.0f);
}

// The null test has to come first, since the others dereference the runner. The component and its
// object are asked separately because either one can be marked for destruction while the other is
// not.
bool IsLive(const TaskRunner* runner, const Engine::World& world) {
    return runner != nullptr && runner->GetWorld() == &world && !runner->IsDestroyRequested() &&
           !runner->GetObject().IsDestroyRequested();
}

}  // namespace

TaskRunner& Extensions::GetTaskRunner(Engine::World& world) {
    TaskRunner* runner = taskRunner.Get();
    if (!IsLive(runner, world)) {
        Engine::SceneObject& object = world.CreateObject("[TaskRunner]");
        runner = &object.AddComponent<TaskRunner>();
        // Remembering the new runner lets later calls for this world reuse it until IsLive rejects
        // it.
        taskRunner = runner;
    }
    return *runner;
}

Engine::TaskHandle Extensions::RunTask(Engine::World& world, Engine::Task task) {
    return GetTaskRunner(world).Run(std::move(task));
}

// Returns `given` unchanged, so a caller can log and leave with a single test. It has to be called
// before the task is created, or the message that nothing was sent would be untrue.
bool Extensions::RequireSuccessHandler(bool given, const char* method) {
    if (!given) {
        Engine::Log::Error(std::string("Extensions::") + method +
                           "(): the success handler is empty, so the reply would be lost; pass "
                           "a handler (the request was not sent)");
    }
    return given;
}

Engine::TaskHandle Extensions::Request(Engine::World& world, std::optional<WWWFormPlus> form,
                                       std::string url, FailHandler onFail,
                                       SuccessHandler onSuccess, ProgressHandler onProgress) {
    if (!RequireSuccessHandler(static_cast<bool>(onSuccess), "Request")) {
        return {};
    }
    // Adapts the handler without arguments to the text form, so both kinds of request share
    // RequestTask; the reply is still validated, then dropped.
    TextHandler withoutReply = [onSuccess = std::move(onSuccess)](const std::string&) {
        onSuccess();
    };
    return RunTask(world, RequestTask(world, std::move(form), std::move(url), std::move(onFail),
                                      std::move(withoutReply), std::move(onProgress)));
}

Engine::TaskHandle Extensions::DownloadRequest(Engine::World& world,
                                               std::optional<WWWFormPlus> form, std::string url,
                                               FailHandler onFail, TextHandler onSuccess,
                                               ProgressHandler onProgress) {
    if (!RequireSuccessHandler(static_cast<bool>(onSuccess), "DownloadRequest")) {
        return {};
    }
    return RunTask(world, RequestTask(world, std::move(form), std::move(url), std::move(onFail),
                                      std::move(onSuccess), std::move(onProgress)));
}

Engine::TaskHandle Extensions::DownloadTextureRequest(Engine::World& world,
                                                      std::optional<WWWFormPlus> form,
                                                      std::string url, bool nonReadable,
                                                      FailHandler onFail, PictureHandler onSuccess,
                                                      ProgressHandler onProgress) {
    // Stricter than TextureRequestTask, which accepts an empty success handler.
    if (!RequireSuccessHandler(static_cast<bool>(onSuccess), "DownloadTextureRequest")) {
        return {};
    }
    return RunTask(
        world, TextureRequestTask(world, std::move(form), std::move(url), nonReadable,
                                  std::move(onFail), std::move(onSuccess), std::move(onProgress)));
}

// The form, address and handlers are taken by value so that the coroutine owns them across the
// wait; references to a caller's temporaries would dangle by the time the reply is validated.
// `world` is a reference, used for sending and not after the wait.
Engine::Task Extensions::RequestTask(Engine::World& world, std::optional<WWWFormPlus> form,
                                     std::string url, FailHandler onFail, TextHandler onSuccess,
                                     ProgressHandler onProgress) {
    // This pointer keeps the transfer alive for the check after the wait; WaitForCompletion holds
    // its own copy.
    const std::shared_ptr<Engine::HttpTransfer> request =
        Engine::WorldHttp::Of(world).Send(BuildRequest(form, std::move(url)));
    co_await WaitForCompletion(request, std::move(onProgress));
    ValidateRequest(*request, onFail, onSuccess);
}

// Same steps and ownership as RequestTask, with a different final check. `nonReadable` does not
// affect the request; it is carried along for the texture made at the end.
Engine::Task Extensions::TextureRequestTask(Engine::World& world, std::optional<WWWFormPlus> form,
                                            std::string url, bool nonReadable, FailHandler onFail,
                                            PictureHandler onSuccess, ProgressHandler onProgress) {
    const std::shared_ptr<Engine::HttpTransfer> request =
        Engine::WorldHttp::Of(world).Send(BuildRequest(form, std::move(url)));
    co_await WaitForCompletion(request, std::move(onProgress));
    ValidateTextureRequest(*request, onFail, onSuccess, nonReadable);
}

// Tests in a fixed order: transfer error, unreadable envelope, then the envelope's own verdict.
// Each branch ends the method, so two handlers cannot both run. For example, a readable reply with
// success false and status "expired" is logged and reaches the failure handler as "expired".
void Extensions::ValidateRequest(const Engine::HttpTransfer& request, const FailHandler& onFail,
                                 const TextHandler& onSuccess) {
    if (request.HasError()) {
        if (onFail) {
            onFail(request.GetError());
        }
        return;
    }
    const std::string& reply = request.GetBody();
    WebResponseMsg envelope;
    // An empty body is caught before the parser and reported the same way as text that cannot be
    // read.
    if (reply.empty() || !Engine::ReadJson(reply, envelope)) {
        Engine::Log::Warning(std::string("Request error: ") + missingEnvelope + "\n" + reply);
        if (onFail) {
            onFail(missingEnvelope);
        }
        return;
    }
    if (envelope.success) {
        if (onSuccess) {
            // The whole reply is passed on, envelope included, so that DownloadJsonRequest can
            // read its record from the same text.
            onSuccess(reply);
        }
        return;
    }
    Engine::Log::Warning("Request error: " + envelope.status + "\n" + reply);
    if (onFail) {
        onFail(envelope.status);
    }
}

void Extensions::ValidateTextureRequest(const Engine::HttpTransfer& request,
                                        const FailHandler& onFail, const PictureHandler& onSuccess,
                                        bool nonReadable) {
    if (request.HasError()) {
        if (onFail) {
            onFail(request.GetError());
        }
        return;
    }
    // Tested before decoding, so no picture is decoded without a receiver; a decoding error is
    // then not reported either.
    if (!onSuccess) {
        return;
    }
    // The platform's decoder refuses what is not a picture; that reaches the failure handler.
    Engine::ImageDecodeResult decoded = Engine::Image::Decode(request.GetBody());
    if (!decoded) {
        if (onFail) {
            // The address is put in front so the receiver can tell which picture failed; a
            // transfer error above is passed on as it is.
            onFail(request.GetRequest().url + ": " + decoded.error);
        }
        return;
    }
    auto picture = std::make_shared<Engine::Texture>();
    // The flag is inverted here: `nonReadable` false gives a texture whose pixels stay readable.
    picture->readable = !nonReadable;
    picture->mipmaps = false;
    picture->SetPixels(*decoded.image);
    // The pointer is moved out and no copy is kept here, so the handler must store the picture if
    // it is to be used later.
    onSuccess(std::move(picture));
}

// The conversion to ASCII comes before hashing, so the digest is that of the converted text, not
// of the original bytes.
std::string Extensions::MD5Hash(std::string_view text) {
    return Engine::Digest::Md5Hex(Engine::Digest::ToAsciiQuestionMarks(text));
}

// Both forms write the same 32 bytes. In Base64 they make eleven groups of three, the last one
// byte short, hence 11 * 4 = 44 characters ending in one "=".
std::string Extensions::SHA256Hash(std::string_view text, bool base64) {
    const std::string ascii = Engine::Digest::ToAsciiQuestionMarks(text);
    return base64 ? Engine::Digest::Sha256Base64(ascii) : Engine::Digest::Sha256Hex(ascii);
}

}  // namespace Ostrum::ServerUtilities
