/*
 * Turns the argument list into a set of folders, runs the catalogue check on them and maps the
 * outcome to an exit code. Parse fills a LintFolders and hands back a problem text, and RunLint
 * stops on such a text before the check starts. Findings and summary go to separate streams, so
 * the findings can be piped on their own.
 */
#include "LintCommandLine.h"

#include "CatalogueLint.h"

namespace {

constexpr const char* kToolName = "korvan-lint";

std::string Usage() {
    return std::string("usage: ") + kToolName +
           " --catalogue <dir> --server <dir> [--room <dir>]\n"
           "  --catalogue <dir>   the product templates, finishes and rules (assets/catalogue)\n"
           "  --room <dir>        the room, loaded after the catalogue (assets/room)\n"
           "  --server <dir>      the server's seed data they are priced and named by "
           "(assets/server)\n";
}

// Empty on success, else what is wrong with the command line.
std::string Parse(const std::vector<std::string>& arguments, LintFolders& folders) {
    // Options come in pairs: the body steps i over the folder, and a repeated option overwrites
    // the earlier one.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string* target = argument == "--catalogue" ? &folders.catalogue
                              : argument == "--room"    ? &folders.room
                              : argument == "--server"  ? &folders.server
                                                        : nullptr;
        if (target == nullptr)
            return "unknown option \"" + argument + "\"";
        // Refusing an empty folder here means that a field still empty after the loop belongs to
        // an option not given.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return argument + " needs a folder";
        *target = arguments[++i];
    }
    // --room is optional, so its folder can reach LintCatalogue empty.
    if (folders.catalogue.empty() || folders.server.empty())
        return "--catalogue and --server are needed";
    return {};
}

}  // namespace

int RunLint(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    LintFolders folders;
    if (const std::string problem = Parse(arguments, folders); !problem.empty()) {
        err << kToolName << ": " << problem << "\n" << Usage();
        return kLintBadCommandLine;
    }
    const std::vector<LintFinding> findings = LintCatalogue(folders);
    for (const LintFinding& finding : findings)
        out << finding.ToString() << "\n";
    if (findings.empty()) {
        err << kToolName << ": no errors\n";
        return kLintClean;
    }
    err << kToolName << ": " << findings.size() << (findings.size() == 1 ? " error" : " errors")
        << "\n";
    return kLintFoundErrors;
}
