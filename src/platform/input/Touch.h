#pragma once
// One finger on a touch screen during one frame.

#include <glm/vec2.hpp>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    // Pixels, origin at the bottom-left of the screen, y up.
    glm::vec2 position{0, 0};
    // Movement during this frame.
    glm::vec2 delta{0, 0};
};

}  // namespace Engine
