#pragma once
// Typed lookups of the dynamic variables (every user-visible text, and some numbers, colours,
// switches and picture addresses) with a fallback for a missing or unusable value.

#include <string>
#include <string_view>

#include "dvar/DVarData.h"
#include "dvar/DVarType.h"
#include "platform/math/Color.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Event.h"

namespace Dvar {
class DVarContainer;
}  // namespace Dvar

namespace Dvar {

class DVar {
public:
    using Type = DVarType;

    // The store: the container registered last, or else the first dynamic-variable container
    // that exists; none when there is no container.
    [[nodiscard]] static DVarContainer* GetContainer();
    static void SetContainer(DVarContainer* container);

    // Raised after every successful container download.
    static Engine::Event<> onDataLoaded;

    // None before the first download; "DVar: No value found for key: <key>" for a missing key.
    [[nodiscard]] static const DVarData::Variable* GetVariable(std::string_view key);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string fallback);
    // A value that does not parse logs the typed warning ("DVARIABLE: Key found (<key>) but
    // could not be parsed as bool (<value>)") and gives the fallback.
    [[nodiscard]] static bool GetBool(std::string_view key, bool fallback);
    [[nodiscard]] static int GetInt(std::string_view key, int fallback);
    [[nodiscard]] static float GetFloat(std::string_view key, float fallback);
    [[nodiscard]] static Engine::Color GetColor(std::string_view key, Engine::Color fallback);
    // Invalid when there is no variable.
    [[nodiscard]] static Type GetVarType(std::string_view key);

private:
    static Engine::Ref<DVarContainer> container;
};

}  // namespace Dvar
