#pragma once
// Fills a free stretch of a wall with a row of the current series' modules: proposes the rows
// whose width comes within a tolerance of the stretch, cheapest first, and places a chosen row
// as one undo step.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Furniture {
class KorvanProduct;
}

namespace StandardConfigurator {
class Surface;
}

namespace Ui {

class SpanFiller {
public:
    // Floor modules stand on the floor against the wall; wall modules hang on it.
    enum class Kind { Floor, Wall };

    struct Module {
        Furniture::KorvanProduct* source = nullptr;
        float width = 0;  // metres, along the wall
        int price = 0;    // of one, in its default finishes
    };

    struct Row {
        // Left to right; copies, so a row outlives the module list it was proposed from.
        std::vector<Module> modules;
        float width = 0;
        // The order total of the row.
        int total = 0;
    };

    // Bounds of the search, so a long wall of narrow modules still answers at once.
    static constexpr std::size_t kMaxModulesInRow = 12;
    static constexpr std::size_t kMaxRows = 8;
    // Narrower products (hooks, fittings) are not modules a row is made of.
    static constexpr float kMinModuleWidth = 0.2f;

    // The templates of `kind` among `templates`, with their widths and prices by `priceOf`.
    [[nodiscard]] static std::vector<Module> ModulesOf(
        const std::vector<Furniture::KorvanProduct*>& templates, Kind kind,
        const std::function<int(Furniture::KorvanProduct&)>& priceOf);

    // The rows no wider than `span` and at most `tolerance` narrower, each set of modules once
    // (widest first), ranked by total and then by fewer modules; at most kMaxRows.
    [[nodiscard]] static std::vector<Row> Propose(const std::vector<Module>& modules, float span,
                                                  float tolerance);

    struct Stretch {
        float left = 0;
        float right = 0;
        [[nodiscard]] float Width() const { return right - left; }
    };
    // The free stretches of `surface` along its width, between its ends and the footprints that
    // reach into the band from `bottom` to `top` (metres, the surface's own heights), left to
    // right.
    [[nodiscard]] static std::vector<Stretch> FreeStretches(StandardConfigurator::Surface& surface,
                                                            float bottom, float top);

    // Places the row on `surface` from `left` (metres along it) at height `y`, side by side,
    // each grounded; one undo step for all of them. Returns the products placed.
    static std::vector<Furniture::KorvanProduct*> Place(const Row& row,
                                                        StandardConfigurator::Surface& surface,
                                                        float left, float y);
};

}  // namespace Ui
