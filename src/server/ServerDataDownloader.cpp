/*
 * Runs the listed server data objects through their downloads, in sequence or all together, and
 * turns their replies into events. Either mode opens a run with StartRun() and hands entries to
 * StartDownload(); replies come back through handlers that carry the run's number, so a stopped or
 * superseded run cannot touch the current one. A run ends in AllFinished(), unless Stop() or a
 * failure with stopOnError set clears busy first.
 */
#include "server/ServerDataDownloader.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"

namespace Server {

Engine::Ref<ServerDataDownloader> ServerDataDownloader::instance;

void ServerDataDownloader::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("downloadOnStart", downloadOnStart);
    visitor("downloadSimultaneusly", downloadSimultaneusly);
    visitor("stopOnError", stopOnError);
    visitor("serverDataObjects", serverDataObjects);
    visitor("onSuccess", onSuccess);
    visitor("onProgress", onProgress);
    visitor("onError", onError);
}

void ServerDataDownloader::OnCreate() {
    instance = this;
}

void ServerDataDownloader::OnFirstFrame() {
    if (downloadOnStart) {
        Download();
    }
}

float ServerDataDownloader::GetProgressOf(const ServerDataObject* object) const {
    for (const auto& [entry, progress] : sdoProgress) {
        if (entry == object) {
            return progress;
        }
    }
    return 0;
}

void ServerDataDownloader::Download() {
    if (downloadSimultaneusly) {
        DownloadSimultaneusly();
    } else {
        DownloadOneByOne();
    }
}

void ServerDataDownloader::Stop() {
    // Clearing busy is enough to end the run, because IsCurrentRun() then rejects its outstanding
    // handlers. The requests themselves are not cancelled.
    busy = false;
}

void ServerDataDownloader::StartRun() {
    busy = true;
    error = false;
    sdoProgress.clear();
    // A new number shuts out late replies even though busy is true again: after Stop() in run 3,
    // the next run is 4, and a reply carrying 3 is dropped.
    ++runId;
}

void ServerDataDownloader::StartDownload(std::size_t index,
                                         ServerDataObject::FailHandler whenFailed,
                                         ServerDataObject::SuccessHandler whenDone) {
    ServerDataObject* object = serverDataObjects[index].Get();
    Engine::World* world = GetWorld();
    if (object == nullptr || world == nullptr) {
        // The handler is called before this function returns, so an empty entry takes the same
        // path as a failed request. Callers must have their run state ready beforehand.
        whenFailed(object == nullptr ? "serverDataObjects[" + std::to_string(index) +
                                           "] is empty; set every entry of the list"
                                     : "the downloader is not in a world");
        return;
    }
    const Engine::Ref<ServerDataDownloader> self(this);
    const int run = runId;
    object->Download(*world, std::move(whenFailed), std::move(whenDone),
                     [self, run, object](float progress) {
                         // Here object is only a key for finding its entry in sdoProgress; it is
                         // not dereferenced.
                         if (self && self->IsCurrentRun(run)) {
                             self->OnProgressChanged(object, progress);
                         }
                     });
}

void ServerDataDownloader::DownloadOneByOne() {
    if (busy) {
        return;
    }
    StartRun();
    currentDownloadIndex = 0;
    DownloadNext();
}

void ServerDataDownloader::DownloadNext() {
    // Running off the end of the list is how a sequential run completes. With two entries the
    // index goes 0, 1, 2 and the third call finishes; an empty list finishes on the first call.
    if (currentDownloadIndex < 0 ||
        static_cast<std::size_t>(currentDownloadIndex) >= serverDataObjects.size()) {
        AllFinished();
        return;
    }
    const Engine::Ref<ServerDataDownloader> self(this);
    const int run = runId;
    StartDownload(
        static_cast<std::size_t>(currentDownloadIndex),
        [self, run](const std::string& text) {
            if (self && self->IsCurrentRun(run)) {
                self->OneByOneError(text);
            }
        },
        [self, run] {
            if (self && self->IsCurrentRun(run)) {
                self->OneByOneSuccess();
            }
        });
}

void ServerDataDownloader::OneByOneSuccess() {
    ++currentDownloadIndex;
    DownloadNext();
}

void ServerDataDownloader::OneByOneError(const std::string& text) {
    error = true;
    // busy is still true while these handlers run, so a Download() made directly from one is
    // ignored.
    onError.Invoke(text);
    if (stopOnError) {
        busy = false;
        return;
    }
    ++currentDownloadIndex;
    DownloadNext();
}

void ServerDataDownloader::DownloadSimultaneusly() {
    if (busy) {
        return;
    }
    StartRun();
    // The flags must be sized before the loop, since an empty entry fails inside StartDownload()
    // and marks its flag at once. The entries not yet started count as unfinished and keep the run
    // open.
    finished.assign(serverDataObjects.size(), false);
    const Engine::Ref<ServerDataDownloader> self(this);
    const int run = runId;
    for (std::size_t i = 0; i < serverDataObjects.size(); ++i) {
        StartDownload(
            i,
            [self, run, i](const std::string& text) {
                if (self && self->IsCurrentRun(run)) {
                    self->OnSimultaneusError(i, text);
                }
            },
            [self, run, i] {
                if (self && self->IsCurrentRun(run)) {
                    self->OnSimultaneusSuccess(i);
                }
            });
    }
    // Without entries no handler would ever call CheckIfFinished(), and the run would stay busy.
    if (serverDataObjects.empty()) {
        CheckIfFinished();
    }
}

void ServerDataDownloader::OnSimultaneusSuccess(std::size_t index) {
    finished[index] = true;
    CheckIfFinished();
}

void ServerDataDownloader::OnSimultaneusError(std::size_t index, const std::string& text) {
    finished[index] = true;
    error = true;
    onError.Invoke(text);
    if (stopOnError) {
        busy = false;
        return;
    }
    CheckIfFinished();
}

void ServerDataDownloader::CheckIfFinished() {
    // An onError handler may have called Stop() just before this check; a stopped run must not
    // report completion.
    if (!busy) {
        return;
    }
    if (std::all_of(finished.begin(), finished.end(), [](bool done) { return done; })) {
        AllFinished();
    }
}

void ServerDataDownloader::OnProgressChanged(const ServerDataObject* object, float progress) {
    auto found = std::find_if(sdoProgress.begin(), sdoProgress.end(),
                              [object](const auto& entry) { return entry.first == object; });
    if (found == sdoProgress.end()) {
        sdoProgress.emplace_back(object, progress);
    } else {
        found->second = progress;
    }
    // Objects that have not reported yet count as 0: with four entries, of which two reported 1.0
    // and 0.5, the result is 1.5 / 4 = 0.375.
    float sum = 0;
    for (const auto& entry : sdoProgress) {
        sum += entry.second;
    }
    onProgress.Invoke(sum / static_cast<float>(serverDataObjects.size()));
}

void ServerDataDownloader::AllFinished() {
    // Cleared before the event, so that an onSuccess handler can start the next run.
    busy = false;
    if (error) {
        Engine::Log::Warning("Download finished with errors", this);
        return;
    }
    Engine::Log::Message("<color=lightblue>Downloads finished without errors</color>", this);
    onSuccess.Invoke();
}

}  // namespace Server
