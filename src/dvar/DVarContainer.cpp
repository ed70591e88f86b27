/*
 * Tracks the containers that exist and gives a variable download its address, its signed form and
 * its completion step. Construction and destruction keep a shared list in creation order, which
 * answers FirstExisting(), while Enable() registers a container explicitly. A successful download
 * ends by raising DVar::onDataLoaded, which makes the subscribed bindings read their variables
 * again.
 */
#include "dvar/DVarContainer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "dvar/DVar.h"
#include "server/RequestEnvelope.h"
#include "server/RequestNonce.h"

using namespace Server;

namespace Dvar {

namespace {

// Every container in creation order: what DVar falls back on when none was registered.
std::vector<DVarContainer*>& Existing() {
    // Built on the first call, so a container constructed during static initialisation already
    // finds the list ready.
    static std::vector<DVarContainer*> containers;
    return containers;
}

}  // namespace

DVarContainer::DVarContainer() {
    Existing().push_back(this);
}

DVarContainer::~DVarContainer() {
    std::vector<DVarContainer*>& containers = Existing();
    // Removing keeps the order of the rest, so the next oldest container moves to the front.
    containers.erase(std::remove(containers.begin(), containers.end(), this), containers.end());
}

DVarContainer* DVarContainer::FirstExisting() {
    const std::vector<DVarContainer*>& containers = Existing();
    return containers.empty() ? nullptr : containers.front();
}

void DVarContainer::VisitFields(Engine::FieldVisitor& visitor) {
    ServerDataObjectOf::VisitFields(visitor);
    visitor("languageID", languageID);
    visitor("form", form);
}

void DVarContainer::Enable() {
    DVar::SetContainer(this);
}

std::string DVarContainer::Url(const ServerSession& session) const {
    return session.settings.dynamicVariableAddress;
}

Ostrum::ServerUtilities::WWWFormPlus DVarContainer::GetWWWForm(const ServerSession& session) {
    // Read once, because the same text is sent as tokenID and goes into the token; two readings
    // could differ and the pair would no longer match.
    const std::string nonce = Ostrum::ServerUtilities::RequestNonce::CurrentLongTime();
    form.AddField("tokenID", std::string_view(nonce));
    form.AddField("languageID", languageID);
    form.AddField("token", std::string_view(Ostrum::ServerUtilities::RequestEnvelope::Token(
                               nonce, session.settings.dynamicVariableSecret,
                               session.settings.dynamicVariableHashMethod)));
    return form;
}

void DVarContainer::Download(Engine::World& world, FailHandler onFail, SuccessHandler onSuccess,
                             ProgressHandler onProgress) {
    ServerDataObjectOf::Download(
        world, std::move(onFail),
        [onSuccess = std::move(onSuccess)] {
            if (onSuccess) {
                onSuccess();
            }
            // Raised last, so whatever the caller's handler sets up is in place before the
            // bindings refresh.
            DVar::onDataLoaded.Invoke();
        },
        std::move(onProgress));
}

}  // namespace Dvar
