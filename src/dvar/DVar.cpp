/*
 * Looks up named variables in a shared container and returns them as the requested type, or else
 * the caller's fallback. The getters go through GetVariable, which finds the container on demand.
 * A missing key gives the fallback silently, while text that cannot be parsed also logs a warning.
 * The container reference is static, so a change through SetContainer affects every later lookup.
 */
#include "dvar/DVar.h"

#include "dvar/DVarContainer.h"
#include "platform/log/Log.h"
#include "platform/scene/ProcessState.h"

namespace Dvar {

namespace {

// Back to the start of a run: the store a test registered.
const bool processStateRegistered =
    Engine::ProcessState::Register([] { DVar::SetContainer(nullptr); });

}  // namespace

Engine::Ref<DVarContainer> DVar::container;
Engine::Event<> DVar::onDataLoaded;

namespace {

// The prefix opens a parenthesis that is closed after the key: GetInt on "size" holding "abc" logs
// "DVARIABLE: Key found (size) but could not be parsed as int (abc)".
void ReportUnparsable(const std::string& prefix, std::string_view key, const char* kind,
                      const std::string& value) {
    Engine::Log::Warning(prefix + std::string(key) + ") but could not be parsed as " + kind + " (" +
                         value + ")");
}

constexpr const char* compactPrefix = "DVARIABLE: Key found (";
constexpr const char* spacedPrefix = "DVARIABLE : Key found(";

}  // namespace

DVarContainer* DVar::GetContainer() {
    // An empty reference starts a new search, so after SetContainer(nullptr) the next lookup
    // adopts whatever FirstExisting returns.
    if (!container) {
        container = DVarContainer::FirstExisting();
    }
    return container.Get();
}

void DVar::SetContainer(DVarContainer* newContainer) {
    container = newContainer;
}

// A missing container, a container without data and an unknown key all look alike to the getters:
// null.
const DVarData::Variable* DVar::GetVariable(std::string_view key) {
    const DVarContainer* store = GetContainer();
    if (store == nullptr || !store->data) {
        return nullptr;
    }
    return store->data->GetVariable(key);
}

// Returns the stored text whatever the variable's type, so nothing is parsed or logged.
std::string DVar::GetString(std::string_view key, std::string fallback) {
    const DVarData::Variable* variable = GetVariable(key);
    return variable != nullptr ? variable->value : fallback;
}

bool DVar::GetBool(std::string_view key, bool fallback) {
    const DVarData::Variable* variable = GetVariable(key);
    bool parsed = false;
    if (variable == nullptr) {
        return fallback;
    }
    if (!variable->TryGetBoolValue(parsed)) {
        ReportUnparsable(compactPrefix, key, "bool", variable->value);
        return fallback;
    }
    return parsed;
}

int DVar::GetInt(std::string_view key, int fallback) {
    const DVarData::Variable* variable = GetVariable(key);
    int parsed = 0;
    if (variable == nullptr) {
        return fallback;
    }
    if (!variable->TryGetIntValue(parsed)) {
        ReportUnparsable(compactPrefix, key, "int", variable->value);
        return fallback;
    }
    return parsed;
}

float DVar::GetFloat(std::string_view key, float fallback) {
    const DVarData::Variable* variable = GetVariable(key);
    float parsed = 0;
    if (variable == nullptr) {
        return fallback;
    }
    if (!variable->TryGetFloatValue(parsed)) {
        ReportUnparsable(spacedPrefix, key, "float", variable->value);
        return fallback;
    }
    return parsed;
}

Engine::Color DVar::GetColor(std::string_view key, Engine::Color fallback) {
    const DVarData::Variable* variable = GetVariable(key);
    Engine::Color parsed;
    if (variable == nullptr) {
        return fallback;
    }
    if (!variable->TryGetColorValue(parsed)) {
        ReportUnparsable(spacedPrefix, key, "color", variable->value);
        return fallback;
    }
    return parsed;
}

// Reports the stored type without trying the value, so a typed getter may still fall back.
DVar::Type DVar::GetVarType(std::string_view key) {
    const DVarData::Variable* variable = GetVariable(key);
    return variable != nullptr ? variable->type : Type::Invalid;
}

}  // namespace Dvar
