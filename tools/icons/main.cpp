// korvan-icons: renders the menu picture of every product template in the catalogue into the
// atlases their icons name, for the build to run whenever the catalogue changes.

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "AppWorld.h"
#include "IconAtlasBuilder.h"
#include "IconCatalogue.h"
#include "platform/log/Log.h"
#include "platform/render/gl/GlRenderer.h"

namespace {

constexpr const char* kToolName = "korvan-icons";
constexpr int kDefaultSize = 256;
// The limit applies to one cell, not to the sheet: ten pictures at 1024 make a sheet of 4096 x
// 3072.
constexpr int kMaxSize = 1024;

// An empty string means the option was not given. Parse insists on `catalogue` and `out`; `room`
// may stay empty, and the catalogue loader then skips it.
struct Options {
    std::string catalogue;
    std::string room;
    std::string out;
    int size = kDefaultSize;
    bool verbose = false;
};

// The default size is spelled out in the text, so it has to be changed together with kDefaultSize.
std::string Usage() {
    return std::string("usage: ") + kToolName +
           " --catalogue <dir> --out <dir> [options]\n"
           "  --catalogue <dir>   the product templates and the atlases their icons name\n"
           "  --room <dir>        the room whose surfaces prepared sets are placed on\n"
           "  --out <dir>         where each atlas's picture and description are written\n"
           "  --size <pixels>     the side of one product's picture (default 256)\n"
           "  --verbose           also show the engine's warnings\n";
}

// Empty on success, else what is wrong with the command line.
std::string Parse(const std::vector<std::string_view>& arguments, Options& options) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Handled before the check for a value, because this flag takes none and may stand last.
        if (argument == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (i + 1 >= arguments.size())
            return std::string(argument) + " needs a value";
        // Advancing `i` consumes the value, so the loop does not read it as an option. A repeated
        // option keeps its last value.
        const std::string value(arguments[++i]);
        if (argument == "--catalogue") {
            options.catalogue = value;
        } else if (argument == "--room") {
            options.room = value;
        } else if (argument == "--out") {
            options.out = value;
        } else if (argument == "--size") {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.size);
            // The end test refuses trailing text such as "256px", and a number too large for an
            // int comes back as an error.
            if (error != std::errc() || end != value.data() + value.size() || options.size < 16 ||
                options.size > kMaxSize)
                return "--size takes a number of pixels from 16 to " + std::to_string(kMaxSize);
        } else {
            return "unknown option \"" + std::string(argument) + "\"";
        }
    }
    if (options.catalogue.empty() || options.out.empty())
        return "--catalogue and --out are needed";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Skips the program name. A bad command line exits with 2, a failed run with 1.
    if (const std::string problem = Parse({argv + 1, argv + argc}, options); !problem.empty()) {
        std::cerr << kToolName << ": " << problem << "\n" << Usage();
        return 2;
    }
    // A build step says nothing unless something is wrong.
    Engine::Log::SetEchoToStandardError(false);
    // Registered before anything is loaded, so errors logged during loading are shown as well. The
    // lambda holds a reference to `options`, which must live until the observer is removed.
    const int observer = Engine::Log::AddObserver([&options](const Engine::LogEntry& entry) {
        if (entry.level == Engine::LogLevel::Error ||
            (options.verbose && entry.level == Engine::LogLevel::Warning))
            std::cerr << kToolName << ": " << Engine::Log::LevelName(entry.level) << ": "
                      << entry.text << "\n";
    });

    // Stays 1 unless the files were written; warnings alone do not make the run fail.
    int status = 1;
    // Outlives `built`, whose sheets point to atlases reached through this catalogue's database.
    IconCatalogue catalogue;
    Engine::GlRenderer::CreateResult renderer = Engine::GlRenderer::Create();
    // A loading problem is reported ahead of a missing renderer, although the renderer was created
    // first.
    if (const std::string problem = catalogue.Load(options.catalogue, options.room);
        !problem.empty()) {
        std::cerr << kToolName << ": " << problem << "\n";
    } else if (!renderer) {
        std::cerr << kToolName << ": no headless renderer: " << renderer.error << "\n";
    } else {
        Engine::AssetDatabase& assets = catalogue.GetAssets();
        // May be passed on as null: ProductPicture::Render then puts no room into its world.
        const Engine::SceneObject* room = assets.FindTemplate(AppWorld::kRoomTemplate);
        const IconAtlasBuilder::Result built =
            IconAtlasBuilder::Build(assets, *renderer.renderer, room, options.size);
        for (const std::string& warning : built.warnings)
            std::cerr << kToolName << ": warning: " << warning << "\n";
        // Write is skipped when Build failed, so a conflict between claims leaves the output
        // folder untouched.
        const std::string failure =
            built ? IconAtlasBuilder::Write(assets, built.sheets, options.out) : built.error;
        if (failure.empty())
            status = 0;
        else
            std::cerr << kToolName << ": " << failure << "\n";
    }
    Engine::Log::RemoveObserver(observer);
    return status;
}
