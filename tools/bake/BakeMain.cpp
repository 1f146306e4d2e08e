// hx_bake: writes the cache files the engine reads from the sources of a content folder.
//
//   hx_bake <content folder> [--out <folder>] [module ...]
//   hx_bake --list
#include "tools/bake/BakeRegistry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: hx_bake <content folder> [--out <folder>] [module ...]\n"
                         "       hx_bake --list\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    const hx::bake::CBakeRegistry registry = hx::bake::CBakeRegistry::WithBuiltinModules();
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0)
    {
        for (const auto& module : registry.Modules())
            std::printf("%-12s %s\n", module->Name(), module->Description());
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-')
        return Usage();

    hx::bake::BakeContext context;
    std::vector<std::string> messages;
    context.contentRoot = argv[1];
    context.outputRoot = argv[1];
    context.messages = &messages;
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--out") == 0)
        {
            if (++i == argc)
                return Usage();
            context.outputRoot = argv[i];
        }
        else
            names.emplace_back(argv[i]);
    }
    const bool ok = registry.Run(names, context);
    for (const std::string& line : messages)
        std::printf("%s\n", line.c_str());
    return ok ? 0 : 1;
}
