// The bakers' scan for names cut at their capacity, over arbitrary XML: every line it reports is
// built from spans of the buffer, so an over-read shows under the sanitizers, and it reports one
// line per cut it counts.
#include "tools/bake/NameCuts.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<hx::bake::NameField> fields = {
        {nullptr, "id", 88}, {"Clip", "id", 88}, {"text", "tx", 56}, {"sound", "file", 120}, {"x", "y", 1},
    };
    const std::vector<unsigned char> xml(data, data + size);
    for (bool ignoreCase : {false, true})
    {
        std::vector<std::string> lines;
        hx::bake::BakeContext context;
        context.messages = &lines;
        const std::size_t cuts =
            hx::bake::ReportNameCuts(context, "fuzz", "input.xml", xml, fields, ignoreCase);
        if (cuts != lines.size())
            std::abort();
    }
    return 0;
}
