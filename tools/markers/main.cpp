// korvan-markers: writes a printable sheet (A4, 300 dpi PNG and PDF) for each marker id given, so
// the markers the AR mode knows can be printed at the size the tracker is told.

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ar/MarkerSheet.h"

namespace {

constexpr const char* kToolName = "korvan-markers";

// The values set here stand when an option is not given; out and ids have none, so Parse insists
// on both.
struct Options {
    std::string out;
    Engine::MarkerDictionary dictionary = Engine::MarkerDictionary::Aruco4x4;
    int sizeMm = 120;
    std::vector<int> ids;
};

std::string Usage() {
    return std::string("usage: ") + kToolName +
           " --out <dir> [options] <id>...\n"
           "  --out <dir>           where marker-<id>.png and marker-<id>.pdf are written\n"
           "  --dictionary <name>   Aruco4x4 (default), Aruco5x5, Aruco6x6 or AprilTag36h11\n"
           "  --size <mm>           the black square's printed side (default 120)\n";
}

// The whole text must be the number: from_chars alone would read 12 from "12mm", and the end check
// refuses it. A number too large for int fails through the error code. On failure value may
// already hold the part read, so use it only after true.
bool ReadInt(std::string_view text, int& value) {
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    return code == std::errc() && end == text.data() + text.size();
}

// Empty on success, else what is wrong with the command line.
std::string Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The value branches test this first, so argv[++i] stays within the arguments.
        const bool hasValue = i + 1 < argc;
        if (argument == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (argument == "--dictionary" && hasValue) {
            int value = 0;
            // ValueOf fills a plain int, hence the cast once the name is found. After ++i, argv[i]
            // in the message is the name, not the option.
            if (!EnumTableOf(Engine::MarkerDictionary{}).ValueOf(argv[++i], value)) {
                return std::string("unknown dictionary \"") + argv[i] + "\"";
            }
            options.dictionary = static_cast<Engine::MarkerDictionary>(value);
        } else if (argument == "--size" && hasValue) {
            // ReadInt runs first, so the sign test sees a parsed number; "0" and "abc" get the
            // same message.
            if (!ReadInt(argv[++i], options.sizeMm) || options.sizeMm <= 0) {
                return std::string("the size \"") + argv[i] + "\" is not a number of millimetres";
            }
        } else if (!argument.starts_with("--")) {
            // Ids may stand before, between or after the options. A repeated id is kept and its
            // sheet written again.
            int id = 0;
            if (!ReadInt(argument, id)) {
                return "the marker id \"" + std::string(argument) + "\" is not a number";
            }
            options.ids.push_back(id);
        } else {
            return "unknown option \"" + std::string(argument) + "\"";
        }
    }
    // This has to wait for the end of the loop because the order is free; it also catches an empty
    // folder given to --out.
    if (options.out.empty() || options.ids.empty()) {
        return "give --out and at least one marker id";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const std::string problem = Parse(argc, argv, options); !problem.empty()) {
        std::cerr << kToolName << ": " << problem << "\n" << Usage();
        return 2;
    }
    // The first sheet that fails ends the run with 1, and those written before it are left in
    // place.
    for (const int id : options.ids) {
        Engine::MarkerSheet sheet;
        sheet.dictionary = options.dictionary;
        sheet.id = id;
        // Millimetres to metres: 120 becomes 0.12.
        sheet.size = static_cast<float>(options.sizeMm) / 1000.0f;
        sheet.caption = "Marker " + std::to_string(id) + " - print at 100 %: the black square is " +
                        std::to_string(options.sizeMm) + " mm";
        std::string error;
        if (!sheet.Write(options.out, "marker-" + std::to_string(id), error)) {
            std::cerr << kToolName << ": " << error << "\n";
            return 1;
        }
    }
    // Reached only when each write succeeded, so the number of ids is the number of sheets
    // written, repeats included.
    std::cout << kToolName << ": wrote " << options.ids.size() << " marker sheets to "
              << options.out << "\n";
    return 0;
}
