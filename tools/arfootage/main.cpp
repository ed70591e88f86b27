// korvan-ar-footage: a short sequence of pictures of a printed marker lying on a table, as a
// webcam would see it, so AR mode can be tried and tested without a camera
// (korvan-configurator --ar-source <dir>).

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/ar/MarkerView.h"

namespace {

constexpr const char* kToolName = "korvan-ar-footage";

std::string Usage() {
    return std::string("usage: ") + kToolName +
           " --out <dir> [--marker <id>] [--frames <n>]\n"
           "  --out <dir>      where frame-00.png, frame-01.png ... are written\n"
           "  --marker <id>    the Aruco4x4 marker on the table (default 0, the sample marker)\n"
           "  --frames <n>     how many pictures, 1 to 100 (default 8)\n";
}

// Succeeds only when the whole text is one decimal int. For 8x parsing stops at the x, short of
// the end of the text; an empty text or a number too large for int gives an error code. A minus
// sign is accepted, which is why the callers check the range.
bool ReadInt(std::string_view text, int& value) {
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    return code == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int marker = 0;
    int frames = 8;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A flag in last place has no value and drops to the final else, like an unknown one.
        const bool hasValue = i + 1 < argc;
        bool ok = hasValue;
        if (argument == "--out" && hasValue) {
            out = argv[++i];
        } else if (argument == "--marker" && hasValue) {
            ok = ReadInt(argv[++i], marker) && marker >= 0;
        } else if (argument == "--frames" && hasValue) {
            ok = ReadInt(argv[++i], frames) && frames >= 1 && frames <= 100;
        } else {
            ok = false;
        }
        if (!ok) {
            // argument still views the flag although i may have moved on to its value, so the
            // message names --frames rather than the bad number.
            std::cerr << kToolName << ": bad argument \"" << argument << "\"\n" << Usage();
            // Exit code 2 stands for a wrong command line; 1 is returned when the footage could
            // not be written.
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << kToolName << ": give --out\n" << Usage();
        return 2;
    }
    std::string error;
    if (!Engine::WriteTableFootage(out, Engine::MarkerDictionary::Aruco4x4, marker, frames,
                                   error)) {
        std::cerr << kToolName << ": " << error << "\n";
        return 1;
    }
    std::cout << kToolName << ": " << frames << " frames of marker " << marker << " in " << out
              << "\n";
    return 0;
}
