// Builds without the desktop window backend answer a windowed start with the way out.

#include <iostream>

#include "WindowedRun.h"

int RunWindowed(const AppOptions&) {
    std::cerr << "korvan-configurator: this build has no desktop window; run with --headless "
                 "--script <file> (or --frames <n>)\n";
    return 1;
}
