/*
 * Downloads the picture whose address a variable holds and shows it in a widget. LoadTexture()
 * compares the address with the one shown and the one requested, and starts a download only for a
 * new one. The reply passes through OnDownloaded(), which drops it if it is stale, to
 * SetTexture(), which shows and scales it. `requestedImageUrl` is the pending address and is empty
 * when no reply is awaited.
 */
#include "dvar/DVarTexture.h"

#include <utility>

#include "dvar/DVar.h"
#include "dvar/DVarTextureExtensions.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Texture.h"
#include "platform/ui/Picture.h"
#include "server/Extensions.h"

namespace Dvar {

void DVarTexture::VisitFields(Engine::FieldVisitor& visitor) {
    DVarBinding::VisitFields(visitor);
    visitor("uiTexture", uiTexture);
    visitor("anchor", anchor);
    visitor("scaleMode", scaleMode);
    visitor("currentImageUrl", currentImageUrl);
    visitor("onTextureChanged", onTextureChanged);
}

void DVarTexture::LoadTexture() {
    if (!Verify()) {
        return;
    }
    std::string url = DVar::GetString(key, std::string());
    // A missing or empty variable leaves the picture as it is.
    if (url.empty()) {
        return;
    }
    if (url == currentImageUrl) {
        // The variable is back at the picture shown: a reply for another address is stale now.
        requestedImageUrl.clear();
        return;
    }
    // The same address in flight would bring the same picture twice.
    if (url == requestedImageUrl) {
        return;
    }
    Engine::World* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // Set before the request starts, because both handlers compare their own address with it.
    requestedImageUrl = url;
    const Engine::Ref<DVarTexture> self(this);
    Ostrum::ServerUtilities::Extensions::DownloadTextureRequest(
        *world, std::nullopt, url, true,
        [self, url](const std::string& error) {
            if (self) {
                // If A fails after B was requested, B must stay pending. Clearing a matching
                // address lets the next refresh try it again.
                if (self->requestedImageUrl == url) {
                    self->requestedImageUrl.clear();
                }
                self->OnFailedDownload(error);
            }
        },
        [self, url](std::shared_ptr<Engine::Texture> downloaded) {
            if (self) {
                self->OnDownloaded(url, std::move(downloaded));
            }
        });
}

void DVarTexture::OnDownloaded(const std::string& url,
                               std::shared_ptr<Engine::Texture> downloaded) {
    // A reply for an address the variable no longer holds (a language changed twice while
    // downloading) must not replace the newer picture.
    if (url != requestedImageUrl) {
        return;
    }
    requestedImageUrl.clear();
    // Recorded before SetTexture(), so listeners of onTextureChanged already see the new address.
    currentImageUrl = url;
    SetTexture(std::move(downloaded));
}

void DVarTexture::SetTexture(std::shared_ptr<Engine::Texture> newPicture) {
    if (!uiTexture) {
        WarnMissingTarget();
        return;
    }
    // The widget is handed a bare pointer, so this member keeps the texture alive while it is
    // shown.
    picture = std::move(newPicture);
    uiTexture->SetMainTexture(picture.get());
    DVarTextureExtensions::ScaleToFit(uiTexture.Get(), anchor.Get(), scaleMode);
    onTextureChanged.Invoke();
}

void DVarTexture::ScaleToFit() {
    ScaleToFit(ScaleMode::Fill);
}

void DVarTexture::ScaleToFit(ScaleMode mode) {
    DVarTextureExtensions::ScaleToFit(uiTexture.Get(), anchor.Get(), mode);
}

void DVarTexture::OnFailedDownload(const std::string& error) {
    (void)error;
}

void DVarTexture::TakeDefaultTarget() {
    if (!uiTexture) {
        uiTexture = GetComponent<Engine::Picture>();
    }
}

}  // namespace Dvar
