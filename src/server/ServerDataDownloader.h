#pragma once
// Downloads an authored list of server data objects, one after the other or all at once, and
// reports overall progress, each failure and completion through events the start-up screen binds
// in its layout or in code.

#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "server/ServerDataObject.h"

namespace Server {

class ServerDataDownloader final : public Engine::Component {
    KORVAN_OBJECT(ServerDataDownloader, Engine::Component)
public:
    bool downloadOnStart = true;
    bool downloadSimultaneusly = false;
    // End the run at the first failure.
    bool stopOnError = true;
    std::vector<Engine::Ref<ServerDataObject>> serverDataObjects;

    // A run finished without any failure. Layouts bind the windows it opens.
    Engine::AuthoredEvent<> onSuccess;
    // Overall progress 0..1: the sum of each object's last progress over the length of the list.
    Engine::AuthoredEvent<float> onProgress;
    // Once per failed object, with its error text (code handlers get the text).
    Engine::AuthoredEvent<std::string> onError;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The downloader created last; none when it is gone.
    [[nodiscard]] static ServerDataDownloader* GetInstance() { return instance.Get(); }

    // Starts a run in the configured mode; ignored while a run is busy.
    void Download();
    void DownloadOneByOne();
    void DownloadSimultaneusly();
    // Ends the run in progress as a stop at an error would, without an error: replies still in
    // flight update their objects, but the run reports nothing more and the next Download()
    // starts over. A server that does not answer is given up this way.
    void Stop();

    [[nodiscard]] bool IsBusy() const { return busy; }
    // The current or last run had a failure.
    [[nodiscard]] bool HasError() const { return error; }
    [[nodiscard]] int GetCurrentDownloadIndex() const { return currentDownloadIndex; }
    // The last progress `object` reported in the current run; 0 when none.
    [[nodiscard]] float GetProgressOf(const ServerDataObject* object) const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    // Stops handlers of an ended or later run from touching the current one.
    [[nodiscard]] bool IsCurrentRun(int run) const { return busy && run == runId; }
    void StartRun();
    // The entry's download with its own progress handler; an empty entry fails at once.
    void StartDownload(std::size_t index, ServerDataObject::FailHandler whenFailed,
                       ServerDataObject::SuccessHandler whenDone);
    void DownloadNext();
    void OneByOneSuccess();
    void OneByOneError(const std::string& text);
    void OnSimultaneusSuccess(std::size_t index);
    void OnSimultaneusError(std::size_t index, const std::string& text);
    void OnProgressChanged(const ServerDataObject* object, float progress);
    void CheckIfFinished();
    void AllFinished();

    static Engine::Ref<ServerDataDownloader> instance;

    bool busy = false;
    bool error = false;
    int currentDownloadIndex = 0;
    int runId = 0;
    std::vector<std::pair<const ServerDataObject*, float>> sdoProgress;
    // Simultaneous mode: which entries have succeeded or failed in this run.
    std::vector<bool> finished;
};

}  // namespace Server
