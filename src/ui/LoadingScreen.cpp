/*
 * Drives the start-up downloads as a chain of callbacks. The first frame runs Start, which goes
 * through the dealer check or straight to Load, and both paths end in StartDownloader with one
 * chosen set. From then on progress events stamp the time of the last change, and OnFrame compares
 * that stamp with the stall limit. Errors and stalls meet in ShowDownloadError, whose retry button
 * runs Start again. The status and button texts are kept as dynamic variables so they can be
 * written again when new texts arrive.
 */
#include "ui/LoadingScreen.h"

#include <optional>
#include <sstream>
#include <utility>

#include "dvar/DVar.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "pricing/Pricelist.h"
#include "server/Dealer.h"
#include "server/ServerDataDownloader.h"
#include "server/ServerSession.h"
#include "ui/DownloadProgressBar.h"
#include "ui/SetLabelText.h"
#include "ui/StoredCountry.h"
#include "ui/WindowBase.h"

using namespace Dvar;
using namespace Server;

namespace Ui {

void LoadingScreen::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("serverDataDownloader", serverDataDownloader);
    visitor("serverDataDownloaderDealer", serverDataDownloaderDealer);
    visitor("serverDataDownloaderFirst", serverDataDownloaderFirst);
    visitor("dealer", dealer);
    visitor("pricelist", pricelist);
    visitor("panel", panel);
    visitor("label", label);
    visitor("customButtonLabel", customButtonLabel);
    visitor("customButtonTrigger", customButtonTrigger);
    visitor("progressBar", progressBar);
    visitor("errorDetail", errorDetail);
    visitor("nextWindow", nextWindow);
    visitor("checkDealer", checkDealer);
    visitor("coversRoom", coversRoom);
    visitor("loadingText", loadingText);
    visitor("errorText", errorText);
    visitor("retryText", retryText);
    visitor("stallSeconds", stallSeconds);
    visitor("noAnswerText", noAnswerText);
}

void LoadingScreen::OnCreate() {
    HideCustomButton();
    const Engine::Ref<LoadingScreen> self(this);
    // The labels hold plain strings, so they are written again from the kept variables when texts
    // arrive. Either variable may still be empty: no status was set yet, or the button carries a
    // fixed string.
    dataLoadedListener = DVar::onDataLoaded.AddListener([self] {
        if (!self) {
            return;
        }
        if (self->status) {
            SetLabelText(self->label, self->status->Value());
        }
        if (self->customText) {
            SetLabelText(self->customButtonLabel, self->customText->Value());
        }
    });
    if (errorDetail) {
        errorDetail->GetObject().SetActive(false);
    }
    // A failed dealer login is the login window's to show; the other sets fail here.
    Subscribe(serverDataDownloaderFirst, true);
    Subscribe(serverDataDownloader, true);
    Subscribe(serverDataDownloaderDealer, false);
}

void LoadingScreen::OnLateFrame() {
    // Only a fully opaque panel counts, because at an alpha of 0.9 the room would still show
    // through and has to be drawn.
    CoverRoom(coversRoom && panel && panel->IsVisible() && panel->GetFinalAlpha() >= 1.0f);
}

void LoadingScreen::CoverRoom(bool cover) {
    // coveredCamera doubles as the flag for "covered". Without this return, a second covering call
    // would save the mask already set to 0 and the room would stay blank for good. If the camera
    // is destroyed while covered, the Ref is empty and uncovering ends here without touching it.
    if (cover == static_cast<bool>(coveredCamera)) {
        return;
    }
    if (!cover) {
        coveredCamera->cullingMask = coveredMask;
        coveredCamera = nullptr;
        return;
    }
    // With no main camera yet, coveredCamera stays empty, so the next late frame tries again.
    if (Engine::Camera* room = Engine::Camera::GetMain(*GetWorld())) {
        coveredMask = room->cullingMask;
        room->cullingMask = 0;
        coveredCamera = room;
    }
}

void LoadingScreen::OnDestroy() {
    // The camera can outlive this screen, so its mask has to be put back here.
    CoverRoom(false);
    DVar::onDataLoaded.RemoveListener(dataLoadedListener);
    for (int i = 0; i < subscriptionCount; ++i) {
        Subscription& entry = subscriptions[i];
        if (entry.downloader) {
            entry.downloader->onProgress.RemoveListener(entry.progress);
            entry.downloader->onError.RemoveListener(entry.error);
        }
    }
    subscriptionCount = 0;
}

void LoadingScreen::Subscribe(const Engine::Ref<ServerDataDownloader>& downloader,
                              bool showErrors) {
    if (!downloader) {
        return;
    }
    const Engine::Ref<LoadingScreen> self(this);
    // An unset downloader takes no slot. The array has three slots, one for each Subscribe call in
    // OnCreate, so a fourth set needs a larger array.
    Subscription& entry = subscriptions[subscriptionCount++];
    entry.downloader = downloader;
    entry.progress = downloader->onProgress.AddListener([self](float fraction) {
        if (!self) {
            return;
        }
        // A waiting request reports its unchanged progress every frame; only a change shows
        // that the server is answering.
        if (fraction != self->lastFraction) {
            self->lastFraction = fraction;
            self->lastActivity = std::chrono::steady_clock::now();
        }
        if (self->progressBar) {
            self->progressBar->SetValue(fraction);
        }
    });
    if (showErrors) {
        entry.error = downloader->onError.AddListener([self](const std::string& text) {
            if (self) {
                self->ShowDownloadError(text);
            }
        });
    }
}

void LoadingScreen::OnFirstFrame() {
    Start();
}

void LoadingScreen::Start() {
    SetPanelAlpha(1);
    if (checkDealer) {
        DealerCheck();
    } else {
        Load();
    }
}

void LoadingScreen::ShowAndLoad() {
    SetPanelAlpha(1);
    Load();
}

void LoadingScreen::Load() {
    if (!pricelist || !dealer) {
        Engine::Log::Error(
            "LoadingScreen::Load(): the pricelist or dealer reference is empty, so no download "
            "can start; set both in the layout",
            this);
        return;
    }
    const std::optional<int> stored = StoredCountry::Get(*GetWorld());
    // A stored country selects the normal set with that country. Without one, the first-start set
    // runs with country 1.
    if (stored) {
        pricelist->countryId = *stored;
        // The country list sets it again for the chosen country or the page's dealer.
        dealer->email.clear();
        StartDownloader(serverDataDownloader, "serverDataDownloader");
    } else {
        pricelist->countryId = 1;
        StartDownloader(serverDataDownloaderFirst, "serverDataDownloaderFirst");
    }
}

void LoadingScreen::DealerCheck() {
    const std::string dealerID =
        Ostrum::ServerUtilities::ServerSession::Of(*GetWorld()).pageIds.dealerID;
    // Only a page that names a dealer, with a dealer object to fill, waits for the dealer's
    // record; otherwise Load runs at once.
    if (dealerID.empty()) {
        Engine::Log::Message("No dealer. Continuing load as normal");
        Load();
        return;
    }
    if (!dealer) {
        Load();
        return;
    }
    dealer->email = dealerID;
    ShowLoading();
    const Engine::Ref<LoadingScreen> self(this);
    dealer->Download(
        *GetWorld(),
        [self](const std::string& message) {
            if (self) {
                self->DealerDownloadFailed(message);
            }
        },
        [self] {
            if (self) {
                self->DealerDownloadSuccess();
            }
        });
}

void LoadingScreen::DealerDownloadFailed(const std::string& message) {
    (void)message;
    // A failed dealer record does not stop the start: it goes on as if the page had named no
    // dealer, and no error is shown to the user.
    Engine::Log::Warning("Dealer failed download.", this);
    Load();
}

void LoadingScreen::DealerDownloadSuccess() {
    // A missing record counts as country 0, which falls through to Load. A record with country 3
    // sets the price list to 3 and starts the normal set, bypassing the stored country and leaving
    // the dealer's email in place.
    const int countryID = dealer && dealer->data ? dealer->data->countryID : 0;
    if (countryID > 0 && pricelist) {
        pricelist->countryId = countryID;
        StartDownloader(serverDataDownloader, "serverDataDownloader");
        return;
    }
    Load();
}

void LoadingScreen::StartDownloader(const Engine::Ref<ServerDataDownloader>& downloader,
                                    const char* name) {
    if (!downloader) {
        Engine::Log::Error(std::string("LoadingScreen: ") + name +
                               " is not set, so nothing is downloaded; set it in the layout",
                           this);
        return;
    }
    ShowLoading();
    watched = downloader;
    // Reset before Download so that nothing reported during the call is overwritten. No real
    // fraction equals -1, so even a first report of 0 counts as activity, and a retry gets the
    // full stall time again.
    lastFraction = -1;
    lastActivity = std::chrono::steady_clock::now();
    downloader->Download();
}

void LoadingScreen::OnFrame() {
    if (!watched) {
        return;
    }
    // A set that is no longer busy has ended, well or badly; its own events report the outcome, so
    // only the watch is dropped here.
    if (!watched->IsBusy()) {
        watched = nullptr;
        return;
    }
    // Measures the time since the last change, not since the start: with a limit of 20, a set that
    // last moved at second 5 is given up on the first frame from second 25 on.
    const std::chrono::duration<float> quiet = std::chrono::steady_clock::now() - lastActivity;
    if (quiet.count() < stallSeconds) {
        return;
    }
    watched->Stop();
    // Clearing the watch makes the stall show its error once instead of on each following frame.
    watched = nullptr;
    std::string text = noAnswerText.Value();
    if (const std::size_t mark = text.find('#'); mark != std::string::npos) {
        // The stream prints 20 as "20", where std::to_string would give "20.000000". Only the
        // first "#" is replaced, and a translation without one is shown unchanged.
        std::ostringstream seconds;
        seconds << stallSeconds;
        text.replace(mark, 1, seconds.str());
    }
    ShowDownloadError(text);
}

void LoadingScreen::SetStatus(const DVarString& text) {
    status = text;
    SetLabelText(label, text.Value());
}

void LoadingScreen::ShowLoading() {
    // Undoes what ShowDownloadError left on the screen, so a retry starts without the old reason
    // and button and with an empty bar.
    SetStatus(loadingText);
    if (errorDetail) {
        errorDetail->GetObject().SetActive(false);
    }
    HideCustomButton();
    if (progressBar) {
        progressBar->GetObject().SetActive(true);
        progressBar->SetValue(0);
    }
}

void LoadingScreen::ShowDownloadError(const std::string& text) {
    Engine::Log::Warning("Start-up download failed: " + text, this);
    SetStatus(errorText);
    if (errorDetail) {
        errorDetail->GetObject().SetActive(true);
        errorDetail->SetText(text);
    }
    if (progressBar) {
        progressBar->GetObject().SetActive(false);
    }
    const Engine::Ref<LoadingScreen> self(this);
    // Retry runs Start, not just the failed download, so the dealer check and the choice of the
    // set are made again.
    SetCustomButton(retryText, [self] {
        if (self) {
            self->Start();
        }
    });
}

void LoadingScreen::SetCustomButton(const DVarString& text, std::function<void()> onClick) {
    // The string overload clears customText, so the variable has to be stored after this call; the
    // other way round the button would stop following the language.
    SetCustomButton(text.Value(), std::move(onClick));
    customText = text;
}

void LoadingScreen::SetCustomButton(const std::string& text, std::function<void()> onClick) {
    // Drops the previous button's variable, or the next arrival of texts would overwrite this
    // fixed string.
    customText.reset();
    if (!customButtonTrigger) {
        Engine::Log::Warning(
            "LoadingScreen::SetCustomButton(): customButtonTrigger is not set, so the button "
            "cannot show; set it in the layout",
            this);
        return;
    }
    SetLabelText(customButtonLabel, text);
    const Engine::Ref<LoadingScreen> self(this);
    // Each button remembers its own number. If button 1's handler fails at once and sets button 2,
    // the counter reads 2 when button 1's listener compares it, so the new button is not hidden.
    const int shown = ++customButtonShows;
    customButtonTrigger->SetOnClick(std::move(onClick));
    customButtonTrigger->onClick.AddListener([self, shown] {
        // A handler that set a new button (a retry that failed at once) keeps that one.
        if (self && self->customButtonShows == shown) {
            self->HideCustomButton();
        }
    });
    customButtonTrigger->GetObject().SetActive(true);
}

void LoadingScreen::HideCustomButton() {
    if (customButtonTrigger) {
        customButtonTrigger->GetObject().SetActive(false);
    }
}

void LoadingScreen::OpenNextWindow() {
    if (progressBar) {
        progressBar->SetValue(1);
    }
    if (!nextWindow) {
        Engine::Log::Warning(
            "LoadingScreen::OpenNextWindow(): nextWindow is not set, so the start ends on the "
            "loading screen; set it to the first window of the configurator",
            this);
        return;
    }
    Engine::Log::Message("Start-up done: opening " + nextWindow->GetObject().name, this);
    nextWindow->Open();
}

void LoadingScreen::SetPanelAlpha(float alpha) {
    if (panel) {
        panel->SetAlpha(alpha);
    }
}

bool LoadingScreen::IsShown() const {
    // Tests the panel's own alpha: at 0.5 the screen counts as shown, although it does not yet
    // cover the room.
    return panel && panel->GetAlpha() > 0;
}

}  // namespace Ui
