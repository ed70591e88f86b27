#include "persistence/ExternalSceneIDLoader.h"

#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "furniture/KorvanProductSpawner.h"
#include "persistence/ProductRecords.h"
#include "platform/codec/AsciiText.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "server/ServerSession.h"

namespace {

Ostrum::ServerUtilities::PageIds& PageIdsOf(const Engine::Component& component) {
    return Ostrum::ServerUtilities::ServerSession::Of(*component.GetWorld()).pageIds;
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
    if (busy || receivedAttribs) {
        if (finished)
            finished();
        return;
    }
    onFinished = std::move(finished);
    busy = true;
    PageIdsOf(*this) = {};
    if (downloadLabel)
        downloadLabel->SetText(downloadText.Value());
}

void ExternalSceneIDLoader::GetAttributes(const std::string& param) {
    Engine::Log::Message("Attributes received: " + param);
    Ostrum::ServerUtilities::PageIds& ids = PageIdsOf(*this);
    for (std::string_view piece : Engine::SplitText(param, '&')) {
        if (piece.empty())
            continue;
        const std::vector<std::string_view> parts = Engine::SplitText(piece, '=');
        if (parts.size() != 2) {
            Engine::Log::Warning("Can't parse param " + std::string(piece), this);
            continue;
        }
        const std::string value(parts[1]);
        if (parts[0] == "id") {
            Engine::Log::Message("found id " + value);
            receivedAttribs = true;
            if (!value.empty())
                ids.sceneID = value;
        } else if (parts[0] == "dealer") {
            Engine::Log::Message("found dealer " + value);
            receivedAttribs = true;
            if (!value.empty())
                ids.dealerID = value;
        }
    }
    Finish();
}

void ExternalSceneIDLoader::GetAttributesTimeout(std::int8_t id) {
    if (receivedAttribs)
        return;
    Engine::Log::Warning("Load sceneID " + std::to_string(static_cast<int>(id)) +
                             " failed with message: GetAttributes Timeout",
                         this);
    Finish();
}

void ExternalSceneIDLoader::ClearDealerIfStringContains(const std::string& errorMessage) {
    if (Engine::ToLowerAscii(errorMessage).find("dealer") != std::string::npos)
        PageIdsOf(*this).dealerID.clear();
}

void ExternalSceneIDLoader::Finish() {
    if (onFinished)
        onFinished();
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
    methods.Register(Engine::TypeOf<ExternalSceneIDLoader>(), "GetAttributesTimeout",
                     [](Engine::Object& target, const std::string& argument) {
                         // The page passes the request id as a signed 8-bit number.
                         int id = 0;
                         try {
                             id = std::stoi(argument);
                         } catch (const std::exception&) {
                             id = 0;
                         }
                         static_cast<ExternalSceneIDLoader&>(target).GetAttributesTimeout(
                             static_cast<std::int8_t>(id));
                     });
}
