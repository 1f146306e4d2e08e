// hx_content: makes the sample game's media from its descriptions and checks the built content.
//   hx_content media <description.xml> --loose <folder> --stage <folder> --fragment <file>
//                    [--font-tool <hx_font>] [--font-folder <folder>]
//   hx_content resources <output resources.xml> <fragment>...
//   hx_content quest <structure.xml> <output quest.xml> <room scene file>...
//   hx_content check <rules.xml> <content folder> [<more folders searched for files>...]
//                    [--rules <more rules.xml>]... [--references <output file>]
//   hx_content --help
#include "tools/content/ContentAssembly.h"
#include "tools/content/ContentCheck.h"
#include "tools/content/MediaBuilder.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace
{
// Printed to stdout when help is asked for and to stderr when the command line is wrong, so both
// show the same text.
constexpr const char* kUsage =
    "usage: hx_content media <description.xml> --loose <folder> --stage <folder> --fragment <file>\n"
    "                        [--font-tool <hx_font>] [--font-folder <folder>]\n"
    "       hx_content resources <output resources.xml> <fragment>...\n"
    "       hx_content quest <structure.xml> <output quest.xml> <room scene file>...\n"
    "       hx_content check <rules.xml> <content folder> [<folder>...]\n"
    "                        [--rules <rules.xml>]... [--references <file>]\n"
    "       hx_content --help\n";

// Gives exit status 2, which tells a wrong command line apart from status 1, a run that failed.
int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Prints the problems whatever the outcome; the exit status comes from ok alone, so a run that
// succeeded with messages still ends in 0.
int Report(const std::vector<std::string>& problems, bool ok)
{
    for (const std::string& problem : problems)
        std::fprintf(stderr, "hx_content: %s\n", problem.c_str());
    return ok ? 0 : 1;
}

int Media(int argc, char** argv)
{
    hx::tools::MediaBuildOptions options;
    // Stands unless --font-folder replaces it; the other options start as the struct leaves them.
    options.fontFolder = "/usr/share/fonts/truetype/dejavu";
    // Flags come in pairs after the description in argv[2]. A last flag without its value is not
    // read here; the parity test below turns it away.
    for (int i = 3; i + 1 < argc; i += 2)
    {
        const std::string flag = argv[i];
        // Points at the option the flag fills, so one assignment serves them all; a flag given
        // twice keeps its later value.
        std::string* target = flag == "--loose"         ? &options.looseRoot
                              : flag == "--stage"       ? &options.stageRoot
                              : flag == "--fragment"    ? &options.fragmentPath
                              : flag == "--font-tool"   ? &options.fontTool
                              : flag == "--font-folder" ? &options.fontFolder
                                                        : nullptr;
        if (target == nullptr)
            return Usage();
        *target = argv[i + 1];
    }
    // With argc 10, indexes 3 to 8 hold three pairs and argv[9] is left alone: 7 % 2 is 1, so
    // usage is shown. The font options may stay out.
    if ((argc - 3) % 2 != 0 || options.looseRoot.empty() || options.stageRoot.empty() ||
        options.fragmentPath.empty())
        return Usage();
    hx::tools::CMediaBuilder builder(options);
    const bool ok = builder.Build(argv[2]);
    return Report(builder.GetProblems(), ok);
}

int Check(int argc, char** argv)
{
    // The rules file in argv[2] comes first, then those of --rules in the order given.
    std::vector<std::string> rules{argv[2]};
    std::vector<std::string> folders;
    std::string references;
    for (int i = 3; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // A --rules or --references at the very end has no value, fails this test and is refused
        // below as an unknown flag instead of being taken for a folder.
        if ((arg == "--rules" || arg == "--references") && i + 1 < argc)
        {
            (arg == "--rules" ? rules.emplace_back() : references) = argv[++i];
            continue;
        }
        if (arg.rfind("--", 0) == 0)
            return Usage();
        folders.push_back(arg);
    }
    if (folders.empty())
        return Usage();
    hx::tools::CContentCheck check(folders);
    const bool ok = check.Run(rules);
    std::vector<std::string> problems = check.GetProblems();
    std::string error;
    // The references are written after Run and even when it found problems, since ok is not looked
    // at here. A failed write adds its reason and forces status 1.
    if (!references.empty() && !check.WriteReferences(references, error))
    {
        problems.push_back(references + ": " + error);
        return Report(problems, false);
    }
    return Report(problems, ok);
}

int Run(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // From here on argv[2] exists, which the commands below read without a test of their own.
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    std::vector<std::string> problems;
    if (command == "media")
        return Media(argc, argv);
    if (command == "resources")
    {
        // With no fragment the two pointers are equal and the list is empty.
        const std::vector<std::string> fragments(argv + 3, argv + argc);
        const bool ok = hx::tools::MergeResources(fragments, argv[2], problems);
        return Report(problems, ok);
    }
    // Needs argv[3] for the output; with fewer arguments the command falls through to the usage
    // text. The list of rooms may be empty.
    if (command == "quest" && argc >= 4)
    {
        const std::vector<std::string> rooms(argv + 4, argv + argc);
        const bool ok = hx::tools::AssembleQuest(argv[2], rooms, argv[3], problems);
        return Report(problems, ok);
    }
    if (command == "check" && argc >= 4)
        return Check(argc, argv);
    return Usage();
}
} // namespace

int main(int argc, char** argv)
{
    // The paths above report their failures; this only keeps a fault of ours from ending in abort.
    try
    {
        const int code = Run(argc, argv);
        // Runs once Run has returned, when the builder and the checker local to its commands are
        // already destroyed. An exception skips it.
        hx::tools::ReleaseDrawingCaches();
        return code;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "hx_content: unexpected failure: %s\n", error.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "hx_content: unexpected failure\n");
    }
    // Reached only from the two handlers, so an unexpected failure gives the same status as a
    // reported one.
    return 1;
}
