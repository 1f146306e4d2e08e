// hx_content's media descriptions, over arbitrary bytes: whatever it is given, the builder either
// makes everything and declares it, or fails with at least one problem named and declares
// nothing, and it writes only inside its loose and stage folders. Outputs go to a scratch folder
// that is emptied after every input.
#include "tools/content/MediaBuilder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{
// Big enough for every shape and voice, small enough that one input stays quick.
constexpr std::uint64_t kBudget = 1 << 18;

bool Inside(const std::string& path, const std::string& folder)
{
    const std::string normal = std::filesystem::path(path).lexically_normal().string();
    return normal.size() > folder.size() && normal.compare(0, folder.size(), folder) == 0 &&
           normal[folder.size()] == '/';
}

// Nothing but the description, the fragment and the two output folders is left in the scratch.
bool OnlyOutputFoldersWritten(const std::filesystem::path& scratch)
{
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(scratch, code))
    {
        const std::string name = entry.path().filename().string();
        if (name != "description.xml" && name != "fragment.res" && name != "loose" && name != "stage")
            return false;
    }
    return true;
}

std::filesystem::path Scratch()
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hx_fuzz_content_media_" + std::to_string(getpid()));
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path scratch = Scratch();
    std::error_code code;
    std::filesystem::remove_all(scratch, code);
    std::filesystem::create_directories(scratch, code);
    const std::filesystem::path description = scratch / "description.xml";
    std::ofstream(description, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    hx::tools::MediaBuildOptions options;
    options.looseRoot = (scratch / "loose").string();
    options.stageRoot = (scratch / "stage").string();
    options.fragmentPath = (scratch / "fragment.res").string();
    options.workBudget = kBudget;
    hx::tools::CMediaBuilder builder(options);
    const bool ok = builder.Build(description.string());
    const bool declared = std::filesystem::exists(options.fragmentPath, code);
    if (ok != declared || (!ok && builder.GetProblems().empty()))
        std::abort();
    for (const std::string& written : builder.GetWritten())
        if (!Inside(written, options.looseRoot) && !Inside(written, options.stageRoot))
            std::abort();
    if (!OnlyOutputFoldersWritten(scratch))
        std::abort();
    std::filesystem::remove_all(scratch, code);
    // Once, at exit (before the leak check, which was registered first).
    static const bool registered = std::atexit(&hx::tools::ReleaseDrawingCaches) == 0;
    (void)registered;
    return 0;
}
