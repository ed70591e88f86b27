#pragma once
// The start-up screen: it picks which set of server data to download (the first-start set, the
// normal set for the stored country, or a dealer's set), shows the downloads' progress and status
// and, when a set has arrived, opens the next window. A download error shows a message with a
// retry button instead, so a server that is down never leaves a frozen screen.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "dvar/DVarString.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {
class Button;
class Camera;
class Label;
class Panel;
}  // namespace Engine

namespace Server {
class Dealer;
class ServerDataDownloader;
}  // namespace Server

namespace Ui {
class DownloadProgressBar;
class WindowBase;
}  // namespace Ui

namespace Pricing {
class Pricelist;
}  // namespace Pricing

namespace Ui {

class LoadingScreen : public Engine::Component {
    KORVAN_OBJECT(LoadingScreen, Engine::Component)
public:
    // The set for a start with a stored country (or a dealer's country).
    Engine::Ref<Server::ServerDataDownloader> serverDataDownloader;
    // The set after a dealer login.
    Engine::Ref<Server::ServerDataDownloader> serverDataDownloaderDealer;
    // The set of the very first start, before a country was chosen.
    Engine::Ref<Server::ServerDataDownloader> serverDataDownloaderFirst;
    Engine::Ref<Server::Dealer> dealer;
    Engine::Ref<Pricing::Pricelist> pricelist;
    // Its alpha (1 or 0) shows or hides the whole loading screen.
    Engine::Ref<Engine::Panel> panel;
    // The status text.
    Engine::Ref<Engine::Label> label;
    Engine::Ref<Engine::Label> customButtonLabel;
    Engine::Ref<Engine::Button> customButtonTrigger;
    // Follows the overall progress of whichever set is downloading.
    Engine::Ref<DownloadProgressBar> progressBar;
    // The reason of a failed download, under the status text; hidden while nothing failed.
    Engine::Ref<Engine::Label> errorDetail;
    // Opened by OpenNextWindow, which the layout binds to the normal and dealer sets' success.
    Engine::Ref<WindowBase> nextWindow;
    // Desktop and web starts check the page's dealer first; phones and tablets load at once.
    bool checkDealer = true;
    // The panel is opaque and covers the whole screen: while it is fully shown the main camera
    // draws nothing, so the start-up's frames only draw the screens (the room is behind them).
    bool coversRoom = false;
    Dvar::DVarString loadingText{"LOADING_CATALOGUE", "Loading the catalogue"};
    Dvar::DVarString errorText{"LOADING_ERROR", "The catalogue could not be loaded"};
    Dvar::DVarString retryText{"LOADING_RETRY", "Try again"};
    // A set whose downloads show no progress for this many seconds is given up with
    // noAnswerText (its "#" the seconds) and the retry button, as a failed one is.
    float stallSeconds = 20;
    Dvar::DVarString noAnswerText{"LOADING_NO_ANSWER",
                                  "No answer from the server within # seconds"};

    // enabled, the fields above in their order.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Starts the normal set with the stored country, else the first-start set with country 1.
    void Load();
    // A start that may carry a dealer id from the page: that dealer's record first.
    void DealerCheck();
    void DealerDownloadFailed(const std::string& message);
    void DealerDownloadSuccess();
    // The first-frame routine, also run by the retry button: shows the panel, then DealerCheck
    // (or Load without checkDealer).
    void Start();
    // Shows the panel and loads: what a confirmed country runs.
    void ShowAndLoad();

    // The optional button under the status: `onClick` runs first, then the button hides itself.
    void SetCustomButton(const std::string& text, std::function<void()> onClick);
    // The same with a text that follows the language.
    void SetCustomButton(const Dvar::DVarString& text, std::function<void()> onClick);
    void HideCustomButton();

    void OpenNextWindow();
    // Status, reason and retry button for a failed download of one of the sets.
    void ShowDownloadError(const std::string& text);

    // The status label shows `text`, again in the new language whenever the texts arrive.
    void SetStatus(const Dvar::DVarString& text);

    void SetPanelAlpha(float alpha);
    [[nodiscard]] bool IsShown() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    // The status and progress of a set that starts downloading.
    void ShowLoading();
    void StartDownloader(const Engine::Ref<Server::ServerDataDownloader>& downloader,
                         const char* name);
    void Subscribe(const Engine::Ref<Server::ServerDataDownloader>& downloader, bool showErrors);
    // Turns the room camera's drawing off while the panel covers it, and back on.
    void CoverRoom(bool cover);

    struct Subscription {
        Engine::Ref<Server::ServerDataDownloader> downloader;
        int progress = 0;
        int error = 0;
    };
    Subscription subscriptions[3];
    int subscriptionCount = 0;
    // Counts SetCustomButton calls.
    int customButtonShows = 0;
    // What the status label shows, and the retry button while it is up.
    std::optional<Dvar::DVarString> status;
    std::optional<Dvar::DVarString> customText;
    int dataLoadedListener = 0;
    // The set downloading, and when it last moved (real time: replies take the time they take).
    Engine::Ref<Server::ServerDataDownloader> watched;
    std::chrono::steady_clock::time_point lastActivity;
    float lastFraction = -1;
    Engine::Ref<Engine::Camera> coveredCamera;
    int coveredMask = 0;
};

}  // namespace Ui
