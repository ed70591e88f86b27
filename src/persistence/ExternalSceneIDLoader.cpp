/*
 * Receives the scene and dealer ids from the host page and stores them in the session's page ids.
 * LoadFromWeb clears the old ids, keeps the callback and waits; it does not ask the page itself,
 * which GetAttributes does. The answer arrives through the page listeners added in OnCreate,
 * either as attributes or as a timeout, and both paths end in Finish, which runs the callback. The
 * busy and receivedAttribs flags decide whether a load starts, and receivedAttribs also silences a
 * late timeout.
 */
#include "persistence/ExternalSceneIDLoader.h"

#include <exception>
#include <utility>

#include "furniture/KorvanProductSpawner.h"
#include "persistence/ProductRecords.h"
#include "platform/codec/AsciiText.h"
#include "platform/host/HostPageService.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "server/ServerSession.h"

using namespace Furniture;

namespace Persistence {

namespace {

Ostrum::ServerUtilities::PageIds& PageIdsOf(const Engine::Component& component) {
    return Ostrum::ServerUtilities::ServerSession::Of(*component.GetWorld()).pageIds;
}

// The page passes the id of the request it gave up on as a signed 8-bit number.
std::int8_t TimeoutId(const std::string& text) {
    // Text that is no number, or too large for an int, gives 0. A number beyond the 8-bit range
    // wraps: "200" becomes -56.
    int id = 0;
    try {
        id = std::stoi(text);
    } catch (const std::exception&) {
        id = 0;
    }
    return static_cast<std::int8_t>(id);
}

}  // namespace

void ExternalSceneIDLoader::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("downloadLabel", downloadLabel);
    visitor("downloadText", downloadText);
    visitor("receivedAttribs", receivedAttribs);
    visitor("busy", busy);
}

const std::string& ExternalSceneIDLoader::sceneID() const {
    return PageIdsOf(*this).sceneID;
}

const std::string& ExternalSceneIDLoader::dealerID() const {
    return PageIdsOf(*this).dealerID;
}

void ExternalSceneIDLoader::LoadFromWeb(std::function<void()> finished) {
    // While a load is pending, or once an id or dealer has been received, no new load starts: the
    // callback runs at once and the stored ids stay as they are.
    if (busy || receivedAttribs) {
        if (finished)
            finished();
        return;
    }
    onFinished = std::move(finished);
    busy = true;
    // ReadAttributes writes only ids that are not empty, so without this reset an id from before
    // would remain when the page sends none.
    PageIdsOf(*this) = {};
    if (downloadLabel)
        downloadLabel->SetText(downloadText.Value());
}

void ExternalSceneIDLoader::OnCreate() {
    Engine::HostPageService& page = Engine::HostPageService::Of(*GetWorld());
    // The listeners hold a reference that can be tested, not a bare pointer, so a call after this
    // object is gone does nothing.
    Engine::Ref<ExternalSceneIDLoader> self(this);
    attributesListener =
        page.onAttributes.AddListener([self](const Engine::PageAttributes& attributes) {
            if (self)
                self->ReadAttributes(attributes);
        });
    timeoutListener = page.onAttributesTimeout.AddListener([self](const std::string& id) {
        if (self)
            self->GetAttributesTimeout(TimeoutId(id));
    });
}

void ExternalSceneIDLoader::OnDestroy() {
    Engine::HostPageService& page = Engine::HostPageService::Of(*GetWorld());
    // The handles kept from OnCreate identify exactly this object's listeners; others on the same
    // page service stay.
    page.onAttributes.RemoveListener(attributesListener);
    page.onAttributesTimeout.RemoveListener(timeoutListener);
}

void ExternalSceneIDLoader::GetAttributes(const std::string& param) {
    Engine::HostPageService::Of(*GetWorld()).GetAttributes(param);
}

void ExternalSceneIDLoader::ReadAttributes(const Engine::PageAttributes& attributes) {
    Engine::Log::Message("Attributes received: " + attributes.text);
    for (const std::string& piece : attributes.unparsed)
        Engine::Log::Warning("Can't parse param " + piece, this);
    // The pairs only establish that the page sent an id or a dealer. The values stored below come
    // from the separate sceneId and dealerId fields.
    for (const auto& [name, value] : attributes.pairs) {
        if (name == "id") {
            Engine::Log::Message("found id " + value);
            receivedAttribs = true;
        } else if (name == "dealer") {
            Engine::Log::Message("found dealer " + value);
            receivedAttribs = true;
        }
    }
    Ostrum::ServerUtilities::PageIds& ids = PageIdsOf(*this);
    if (!attributes.sceneId.empty())
        ids.sceneID = attributes.sceneId;
    if (!attributes.dealerId.empty())
        ids.dealerID = attributes.dealerId;
    // Reached even if neither id was found, so the caller waiting in LoadFromWeb is released in
    // that case too.
    Finish();
}

void ExternalSceneIDLoader::GetAttributesTimeout(std::int8_t id) {
    // The load has already been finished by ReadAttributes, so a late timeout must not run the
    // callback again.
    if (receivedAttribs)
        return;
    Engine::Log::Warning("Load sceneID " + std::to_string(static_cast<int>(id)) +
                             " failed with message: GetAttributes Timeout",
                         this);
    Finish();
}

void ExternalSceneIDLoader::ClearDealerIfStringContains(const std::string& errorMessage) {
    // Compared in lower case, so "Unknown Dealer" matches as well. Only the dealer id is dropped;
    // the scene id is kept.
    if (Engine::ToLowerAscii(errorMessage).find("dealer") != std::string::npos)
        PageIdsOf(*this).dealerID.clear();
}

void ExternalSceneIDLoader::Finish() {
    if (onFinished)
        onFinished();
    // Cleared after the callback, so a LoadFromWeb call made from inside it still counts as busy
    // and returns at once.
    busy = false;
}

void RegisterSceneDocumentTypes() {
    // Menu entries of templates with a prepared set create it through the scene reader.
    KorvanProductSpawner::setReader = &ProductRecords::DeserializeSpawnSet;
    Engine::TypeRegistry::Instance().Register<ExternalSceneIDLoader>();
    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    methods.Register("GetAttributes", &ExternalSceneIDLoader::GetAttributes);
    methods.Register("ClearDealerIfStringContains",
                     &ExternalSceneIDLoader::ClearDealerIfStringContains);
    // Registered through a lambda because the method takes an 8-bit number while callers by name
    // pass text. The cast relies on the registration being for this type.
    methods.Register(
        Engine::TypeOf<ExternalSceneIDLoader>(), "GetAttributesTimeout",
        [](Engine::Object& target, const std::string& argument) {
            static_cast<ExternalSceneIDLoader&>(target).GetAttributesTimeout(TimeoutId(argument));
        });
}

}  // namespace Persistence
