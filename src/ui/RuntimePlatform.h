#pragma once
// The kind of device the application runs on, as the layouts' platform switches see it: fixed
// by the build (desktop, the web page, Android, iOS), and set by tests to try the others.

namespace Ui {

class RuntimePlatform {
public:
    enum class Kind { Desktop, Web, Android, IOS };

    [[nodiscard]] static Kind Current();
    // Phones and tablets.
    [[nodiscard]] static bool IsMobile();

    // Until Reset, Current() answers `kind`.
    static void Set(Kind kind);
    // Back to the kind the application was built for.
    static void Reset();

private:
    [[nodiscard]] static Kind Built();
    static Kind current;
};

}  // namespace Ui
