/*
 * Turns the command line into an `AppOptions` and supplies the usage text. `ParseAppOptions` makes
 * one pass over the arguments, in which a missing value, a bad number or an unknown option ends
 * parsing with an error. Only then does it check which options go together, so their order on the
 * command line does not matter. The outcome travels in one result, whose empty `error` means the
 * options can be used.
 */
#include "AppOptions.h"

#include <charconv>

namespace {

constexpr int kMaxFrames = 10'000'000;

// Succeeds only when the whole text is a number in range: "12x" stops before `end`, "+5" and " 5"
// do not parse, and a number too big for int sets `ec`. A parsed number out of range, such as 0,
// is still written to `result`, so callers must check the return value.
[[nodiscard]] bool ParseFrameCount(std::string_view text, int& result) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, result);
    return ec == std::errc() && ptr == end && result > 0 && result <= kMaxFrames;
}

}  // namespace

std::string AppUsage() {
    return "usage: korvan-configurator [options]\n"
           "  (no options)             open the configurator in a window\n"
           "  --headless               run without a display, rendering off-screen\n"
           "  --script <file>          replay a robot script of input and commands (in a window,\n"
           "                           which then stays open for the user)\n"
           "  --out <dir>              folder for the script's screenshots (default out)\n"
           "  --frames <n>             headless without a script: run n frames and exit\n"
           "  --settings <file>        settings file (default: $KORVAN_SETTINGS_FILE, else\n"
           "                           config/korvan.settings.json)\n"
           "  --assets <dir>           authored data folder (default assets)\n"
           "  --dealer <id>            show this dealer's catalogue (a dealer id or e-mail\n"
           "                           address), as a web page's dealer=<id> does\n"
           "  --scene <id>             open this stored scene, as a web page's id=<id> does\n"
           "  --help                   this text\n";
}

AppOptionsResult ParseAppOptions(const std::vector<std::string_view>& arguments) {
    AppOptionsResult result;
    AppOptions& options = result.options;
    bool outGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Fetches the value that follows an option. It captures `i` by reference and steps it onto
        // the value, so the loop's own increment then moves to the next option. An empty value is
        // refused, which lets the checks below read an empty string as "not given".
        const auto value = [&](std::string& target) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                result.error = std::string(argument) + " needs a value";
                return false;
            }
            target = std::string(arguments[++i]);
            return true;
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--script") {
            if (!value(options.scriptPath))
                return result;
        } else if (argument == "--out") {
            if (!value(options.outFolder))
                return result;
            // Kept apart because `outFolder` has a default, so its content cannot tell whether the
            // option was given.
            outGiven = true;
        } else if (argument == "--assets") {
            if (!value(options.assetsFolder))
                return result;
        } else if (argument == "--dealer") {
            if (!value(options.dealerId))
                return result;
        } else if (argument == "--scene") {
            if (!value(options.sceneId))
                return result;
        } else if (argument == "--settings") {
            // A local string is needed since `value` fills a std::string, while `settingsFile` is
            // an optional that stays unset without the option.
            std::string file;
            if (!value(file))
                return result;
            options.settingsFile = file;
        } else if (argument == "--frames") {
            std::string count;
            if (!value(count))
                return result;
            if (!ParseFrameCount(count, options.frames)) {
                result.error = "--frames needs a whole number from 1 to " +
                               std::to_string(kMaxFrames) + ", got \"" + count + "\"";
                return result;
            }
        } else {
            result.error = "unknown option \"" + std::string(argument) + "\"";
            return result;
        }
    }
    // Help skips the combination checks, so "--frames 5 --help" is accepted, but an unknown option
    // or a bad value has already returned its error above.
    if (options.help)
        return result;
    // From here `frames` is 0 only if --frames was absent, as the parser refuses 0. The first rule
    // broken gives the message: "--headless --out shots" is told that --out needs a script, not
    // that --headless needs something to run.
    if (!options.headless && options.frames > 0) {
        result.error = "--frames needs --headless";
    } else if (options.scriptPath.empty() && outGiven) {
        result.error = "--out needs --script <file>";
    } else if (options.headless && options.scriptPath.empty() && options.frames == 0) {
        result.error = "--headless needs --script <file> or --frames <n>";
    } else if (!options.scriptPath.empty() && options.frames > 0) {
        result.error = "--script and --frames exclude each other: the script says how long to run";
    }
    return result;
}
