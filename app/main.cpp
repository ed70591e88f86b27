// korvan-configurator: the configurator in a window, or headless for tests, CI and the demo.

#include <iostream>
#include <string_view>
#include <vector>

#include "AppOptions.h"
#include "HeadlessRun.h"
#include "MarkerPrinting.h"
#include "WindowedRun.h"

int main(int argc, char** argv) {
    // The views point into argv, which lasts as long as the process.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const AppOptionsResult parsed = ParseAppOptions(arguments);
    if (!parsed) {
        std::cerr << kAppName << ": " << parsed.error << "\n" << AppUsage();
        return 2;
    }
    // Order decides when options are combined: help wins over marker printing, and both win over a
    // run. Help is a success on standard output; a parse error above goes to standard error with
    // code 2.
    if (parsed.options.help) {
        std::cout << AppUsage();
        return 0;
    }
    if (!parsed.options.printMarkersFolder.empty()) {
        return PrintMarkers(parsed.options);
    }
    return parsed.options.headless ? RunHeadless(parsed.options) : RunWindowed(parsed.options);
}
