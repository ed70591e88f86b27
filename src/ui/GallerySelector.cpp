/*
 * Shows the gallery scenes of the current series as clickable slots and opens the one clicked.
 * Open runs Setup, which waits for a running download, starts one, or fills the slots; a finished
 * download leads back to Setup, and a failed one goes through WaitAndRetry to a new attempt.
 * Callbacks and tasks hold a Ref to the window and test it first, since the window may be gone
 * when they run. The slots in btns and the textures in thumbnails share one index.
 */
#include "ui/GallerySelector.h"

#include <algorithm>
#include <utility>

#include "persistence/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"
#include "platform/ui/ScrollView.h"
#include "server/DealerData.h"
#include "server/Extensions.h"
#include "server/Gallery.h"
#include "server/ImageDownloader.h"
#include "ui/MaterialButton.h"

namespace Ui {

namespace {

using Ostrum::ServerUtilities::Extensions;
using Ostrum::ServerUtilities::ImageDownloader;

// Names are shown in capitals, the Latin-1 letters of the maker's languages (æ, ø, å, é)
// included; other letters stay as they are.
std::string UpperCase(std::string text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            text[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < text.size()) {
            // U+00E0..U+00FE are the capitals U+00C0..U+00DE, less the division sign.
            const auto next = static_cast<unsigned char>(text[i + 1]);
            // é is C3 A9 in UTF-8: A9 less 20 hex is 89, and C3 89 is É. The range stops at BE
            // because BF is ÿ, whose capital lies outside this block.
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                text[i + 1] = static_cast<char>(next - 0x20);
            // Steps over the second byte, which belongs to the pair just handled.
            ++i;
        }
    }
    return text;
}

}  // namespace

void GallerySelector::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("grid", grid);
    visitor("scrollview", scrollview);
    visitor("buttonTemplate", buttonTemplate);
    visitor("gallery", gallery);
    visitor("downloading", downloading);
    visitor("downloadFailed", downloadFailed);
    visitor("downloadingScene", downloadingScene);
    visitor("downloadSceneFailed", downloadSceneFailed);
    visitor("downloadingLabel", downloadingLabel);
    visitor("loadingOverlay", loadingOverlay);
}

// Setup comes first, so the window opens with its slots filled or the overlay already up.
void GallerySelector::Open() {
    Setup();
    WindowBase::Open();
}

void GallerySelector::Setup() {
    Engine::Log::Message("GallerySelector Setup", this);
    if (!gallery) {
        Engine::Log::Warning("GallerySelector::Setup(): no gallery", this);
        return;
    }
    // Tested before IsDownloaded, so that a download already under way is waited for and not
    // started a second time.
    if (gallery->IsDownloading()) {
        ShowOverlay(downloading.Value());
        (void)Extensions::RunTask(*GetWorld(), WaitForDownload());
        return;
    }
    // The success callback of StartDownload calls Setup again, which then gets past this test.
    if (!gallery->IsDownloaded()) {
        ShowOverlay(downloading.Value());
        StartDownload();
        return;
    }
    HideOverlay();
    std::vector<Server::GalleryData::Scene> scenes;
    std::string imagePath;
    if (gallery->data) {
        imagePath = gallery->data->imagePath;
        // Without a current series no scene matches, and the window shows blank slots only.
        const Server::DealerData::Series* series = Server::DealerData::Series::GetCurrent();
        for (const Server::GalleryData::Scene& scene : gallery->data->scenes) {
            if (series != nullptr && scene.seriesID == series->serieID)
                scenes.push_back(scene);
        }
    }
    FillSlots(scenes, imagePath);
}

void GallerySelector::FillSlots(const std::vector<Server::GalleryData::Scene>& scenes,
                                const std::string& imagePath) {
    if (!buttonTemplate) {
        Engine::Log::Warning("GallerySelector::Setup(): no buttonTemplate", this);
        return;
    }
    // With 5 scenes there are 16 slots, 11 of them blank; with 20 scenes there are 20.
    const std::size_t count = std::max(scenes.size(), kMinimumSlots);
    // Refs to slots that no longer exist are dropped before counting, because the code below
    // dereferences each remaining one.
    std::erase_if(btns, [](const Engine::Ref<MaterialButton>& slot) { return !slot; });
    while (btns.size() < count) {
        MaterialButton* copy = buttonTemplate->CreateCopy();
        if (copy == nullptr)
            return;
        copy->TakeDefaultWidgets();
        btns.emplace_back(copy);
    }
    while (btns.size() > count) {
        // Hidden at once, so the grid below lays out without it.
        Engine::SceneObject& surplus = btns.back()->GetObject();
        surplus.SetActive(false);
        GetWorld()->Destroy(surplus);
        btns.pop_back();
    }
    // Releases the textures of the previous filling. The pictures hold plain pointers to them, so
    // the loop below must clear every slot's picture, used or not, in this same call.
    thumbnails.assign(count, nullptr);
    const Engine::Ref<GallerySelector> self(this);
    for (std::size_t i = 0; i < count; ++i) {
        MaterialButton& slot = *btns[i];
        // Slots are reused between fillings, so each setting is made both ways: a slot that was
        // blank last time has to be enabled again.
        const bool used = i < scenes.size();
        if (slot.label)
            slot.label->SetEnabled(used);
        if (slot.texture) {
            slot.texture->SetEnabled(used);
            slot.texture->SetMainTexture(nullptr);
        }
        if (slot.button)
            slot.button->SetEnabled(used);
        if (!used) {
            // Removes the click left from a scene this slot showed earlier.
            if (slot.button)
                slot.button->SetOnClick(nullptr);
            continue;
        }
        const Server::GalleryData::Scene& scene = scenes[i];
        if (slot.label)
            slot.label->SetText(UpperCase(scene.name));
        (void)ImageDownloader::Download(
            *GetWorld(), imagePath + scene.image,
            [self, i, slotRef = btns[i]](std::shared_ptr<Engine::Texture> picture) {
                // The slot may have gone or been given to another scene by a newer Setup.
                if (!self || !slotRef || i >= self->thumbnails.size() || !slotRef->texture)
                    return;
                // The plain pointer is taken before the move below empties `picture`; thumbnails
                // then keeps the texture alive for as long as the slot shows it.
                slotRef->texture->SetMainTexture(picture.get());
                self->thumbnails[i] = std::move(picture);
            },
            [self](const std::string& message) {
                if (self)
                    self->OnImageDownloadFail(message);
            });
        if (slot.button) {
            // The scene is captured by value, because the list it comes from is a local of Setup
            // and is gone by the time of a click.
            slot.button->SetOnClick([self, scene] {
                if (self)
                    self->LoadScene(scene);
            });
        }
    }
    // Laid out only now, when the number of slots is final.
    if (grid)
        grid->Reposition();
    if (scrollview)
        scrollview->ResetPosition();
}

// Needs a gallery: it is dereferenced here without a test, and both callers, Setup and
// WaitAndRetry, return early when there is none.
void GallerySelector::StartDownload() {
    const Engine::Ref<GallerySelector> self(this);
    gallery->Download(
        *GetWorld(),
        [self](const std::string& error) {
            if (self)
                self->DLFailed(error);
        },
        [self] {
            if (self)
                self->Setup();
        });
}

Engine::Task GallerySelector::WaitForDownload() {
    const Engine::Ref<GallerySelector> self(this);
    // Looks once per frame. The loop also ends when the window or its gallery goes away, which the
    // next test tells apart from a finished download.
    while (self && self->gallery && self->gallery->IsDownloading())
        co_await Engine::NextFrame();
    if (!self || !self->gallery)
        co_return;
    // Setup is called only after success. After a failure it would start a new download at once,
    // without showing the error or waiting for the retry delay.
    if (self->gallery->IsDownloaded())
        self->Setup();
    else
        self->DLFailed(self->downloadFailed.Value());
}

// Changes the text alone, since the overlay is already up from the Setup or the failed scene that
// led to this download.
void GallerySelector::DLFailed(const std::string& failed) {
    if (downloadingLabel)
        downloadingLabel->SetText("Error: " + failed);
    (void)Extensions::RunTask(*GetWorld(), WaitAndRetry());
}

// Follows a failed download as well as a failed scene. In the second case the gallery is
// downloaded again too, and the Setup that runs on success takes the overlay with its message
// away.
Engine::Task GallerySelector::WaitAndRetry() {
    const Engine::Ref<GallerySelector> self(this);
    co_await Engine::Seconds(kRetryDelay);
    // Retries stop with the window's component.
    if (!self || !self->IsActiveAndEnabled() || !self->gallery)
        co_return;
    if (self->downloadingLabel)
        self->downloadingLabel->SetText(self->downloading.Value());
    self->StartDownload();
}

// The overlay stays up until the load ends: success closes the window, failure replaces the text.
void GallerySelector::LoadScene(const Server::GalleryData::Scene& scene) {
    ShowOverlay(downloadingScene.Value());
    const Engine::Ref<GallerySelector> self(this);
    Persistence::SceneLoader::LoadFromId(
        *GetWorld(), scene.sceneID,
        [self](const std::string& msg) {
            if (self)
                self->OnSceneLoadFail(msg);
        },
        [self](const Persistence::SerializedScene& loaded) {
            if (self)
                self->OnSceneLoadSuccess(loaded);
        });
}

// A missing thumbnail is only logged: its slot keeps the name and can still be clicked.
void GallerySelector::OnImageDownloadFail(const std::string& message) {
    Engine::Log::Warning(message, this);
}

void GallerySelector::OnSceneLoadFail(const std::string& msg) {
    Engine::Log::Warning("Gallery scene failed to load: " + msg, this);
    ShowOverlay(downloadSceneFailed.Value());
    (void)Extensions::RunTask(*GetWorld(), WaitAndRetry());
}

// The overlay is left as it is; the Setup of the next opening hides it or gives it a new text.
void GallerySelector::OnSceneLoadSuccess(const Persistence::SerializedScene&) {
    Close();
}

void GallerySelector::ShowOverlay(const std::string& text) {
    if (loadingOverlay)
        loadingOverlay->SetActive(true);
    if (downloadingLabel) {
        // HideOverlay disables the label as well as the overlay's object, so both are switched on
        // again here.
        downloadingLabel->SetEnabled(true);
        downloadingLabel->SetText(text);
    }
}

void GallerySelector::HideOverlay() {
    if (loadingOverlay)
        loadingOverlay->SetActive(false);
    if (downloadingLabel)
        downloadingLabel->SetEnabled(false);
}

}  // namespace Ui
