#pragma once
// The rows of the lists that code fills (the checks' faults, the fill window's proposals): copies
// of a hidden entry stacked below it, and the texts of their labelled children.

#include <cstddef>
#include <string>

namespace Engine {
class SceneObject;
class World;
}  // namespace Engine

namespace Ui::ListEntries {

// A shown copy of `source` beside it, `index` times `step` virtual pixels lower.
Engine::SceneObject& Copy(Engine::World& world, Engine::SceneObject& source, std::size_t index,
                          float step);
// Writes `text` into the label of `entry`'s child `name`, where it has one.
void SetText(Engine::SceneObject& entry, const char* name, const std::string& text);

}  // namespace Ui::ListEntries
