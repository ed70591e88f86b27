#pragma once
// The world's current answerer of UI questions. Until a UI toolkit installs one, every answer is
// "none" and the last pointer position is the origin.

#include "platform/scene/World.h"
#include "platform/ui/UiQueries.h"

namespace Engine {

class UiQueryService : public WorldExtension {
public:
    explicit UiQueryService(World& world);

    [[nodiscard]] static UiQueries& Of(World& world);

    // Non-owning; the installer keeps it alive while installed. None restores the default.
    void Install(UiQueries* queries);
    [[nodiscard]] UiQueries& Get() const { return *current; }

private:
    class NoUi;
    static NoUi& Default();
    UiQueries* current;
};

}  // namespace Engine
