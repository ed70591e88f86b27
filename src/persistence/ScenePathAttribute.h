#pragma once
// Marks a text field that holds the path of a scene, so authoring tools can offer a scene picker
// for it. It changes nothing at run time.

namespace Persistence {

struct ScenePathAttribute {};

}  // namespace Persistence
