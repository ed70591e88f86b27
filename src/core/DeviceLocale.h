#pragma once
// The device's number format, in which measurements and prices are written: the user's own
// locale until something sets another (tests and scripted runs fix it).

#include <locale>

namespace StandardConfigurator {

class DeviceLocale {
public:
    // The C locale when the user's cannot be read.
    [[nodiscard]] static const std::locale& Get();
    static void Set(const std::locale& locale);
};

}  // namespace StandardConfigurator
