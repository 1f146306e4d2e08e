// hx_bake: writes the cache files the engine reads from the sources of a content folder.
//
//   hx_bake <content folder> [--out <folder>] [module ...]
//   hx_bake --list
//   hx_bake --help
#include "tools/bake/BakeRegistry.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

namespace
{
constexpr const char* kUsage = "usage: hx_bake <content folder> [--out <folder>] [module ...]\n"
                               "       hx_bake --list\n"
                               "       hx_bake --help\n";

// Returns the exit code for a bad command line, so that a caller can report and leave in one
// statement. Failures after the command line was accepted give 1 instead.
int Usage(const char* problem)
{
    std::fprintf(stderr, "hx_bake: %s\n%s", problem, kUsage);
    return 2;
}

// The error_code form gives false for a missing or unreadable path instead of throwing.
bool IsFolder(const std::filesystem::path& path)
{
    std::error_code code;
    return std::filesystem::is_directory(path, code);
}

int Run(int argc, char** argv)
{
    const hx::bake::CBakeRegistry registry = hx::bake::CBakeRegistry::WithBuiltinModules();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0)
    {
        for (const auto& module : registry.Modules())
            std::printf("%-12s %s\n", module->Name(), module->Description());
        return 0;
    }
    if (argc < 2)
        return Usage("no content folder given");
    // Reached only with more arguments behind the option, because either one alone was answered
    // above.
    if (std::strcmp(argv[1], "--list") == 0 || std::strcmp(argv[1], "--help") == 0)
        return Usage((std::string(argv[1]) + " takes nothing after it").c_str());
    // A content folder whose name starts with a dash has to be given as "./-name".
    if (argv[1][0] == '-')
        return Usage((std::string("unknown option ") + argv[1]).c_str());

    hx::bake::BakeContext context;
    context.contentRoot = argv[1];
    // Caches go next to their sources unless --out changes this below.
    context.outputRoot = argv[1];
    // Only the sink is set and "messages" stays null, so each line is printed as it comes and none
    // are kept.
    context.sink = [](bool problem, const std::string& line)
    { std::fprintf(problem ? stderr : stdout, "%s\n", line.c_str()); };
    std::vector<std::string> names;
    bool outGiven = false;
    for (int i = 2; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--out") == 0)
        {
            // The index is advanced and compared before argv[i] is read, so a trailing --out does
            // not look past the arguments.
            if (++i == argc || argv[i][0] == '\0')
                return Usage("--out needs a folder");
            if (outGiven)
                return Usage("--out given twice");
            outGiven = true;
            context.outputRoot = argv[i];
        }
        else if (argv[i][0] == '-')
            return Usage((std::string("unknown option ") + argv[i]).c_str());
        else
            names.emplace_back(argv[i]);
    }
    // Checked after all arguments are parsed, so a bad command line gives 2 even when the folder
    // is missing too.
    if (!IsFolder(context.contentRoot))
    {
        std::fprintf(stderr, "hx_bake: %s is not a content folder\n", argv[1]);
        return 1;
    }
    // An output folder that does not exist yet is accepted, as WriteCacheFile creates missing
    // folders; only something else under that name is refused.
    std::error_code code;
    if (std::filesystem::exists(context.outputRoot, code) && !IsFolder(context.outputRoot))
    {
        std::fprintf(stderr, "hx_bake: the output %s is not a folder\n", context.outputRoot.c_str());
        return 1;
    }
    return registry.Run(names, context) ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    // The paths above report their failures; this only keeps a fault of ours from ending in abort.
    try
    {
        return Run(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "hx_bake: unexpected failure: %s\n", error.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "hx_bake: unexpected failure\n");
    }
    // Reached only from the handlers above, so an unexpected failure ends with the same code as a
    // failed bake.
    return 1;
}
