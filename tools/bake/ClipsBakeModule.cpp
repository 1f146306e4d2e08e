#include "tools/bake/ClipsBakeModule.h"

#include <system_error>

#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "tools/bake/BakeOutput.h"

namespace hx::bake
{
namespace
{
constexpr const char* kCache = "properties/clips.bindump";

bool HasSources(const std::filesystem::path& root)
{
    std::error_code code;
    if (std::filesystem::exists(root / "properties/clips.xml", code))
        return true;
    for (const auto& entry : std::filesystem::directory_iterator(root / "clips", code))
    {
        if (entry.path().extension() == ".xml" || entry.path().extension() == ".XML")
            return true;
    }
    return false;
}
} // namespace

const char* CClipsBakeModule::Description() const
{
    return "properties/clips.xml or clips/*.xml -> properties/clips.bindump";
}

bool CClipsBakeModule::Bake(const BakeContext& context)
{
    if (!HasSources(context.contentRoot))
    {
        context.Report("clips: no clip XML under " + context.contentRoot.string() + ", nothing to bake");
        return true;
    }
    misc::anim::ClipsLoader loader;
    loader.LoadSources(context.contentRoot.string() + "/");
    // The engine would use what it could read, but a cache must not freeze a broken source.
    if (loader.ErrorCount() != 0)
    {
        context.Report("clips: " + std::to_string(loader.ErrorCount()) +
                       " clip files or clips could not be read (see the log)");
        return false;
    }
    const std::vector<std::uint8_t> image = loader.BuildImage();
    std::string reason;
    if (!misc::anim::CClipLibrary::ValidateImage(image.data(), image.size(), &reason))
    {
        context.Report("clips: the built image does not validate: " + reason);
        return false;
    }
    std::string error;
    const std::filesystem::path target = context.outputRoot / kCache;
    if (!WriteCacheFile(target, std::vector<unsigned char>(image.begin(), image.end()), error))
    {
        context.Report("clips: " + error);
        return false;
    }
    context.Report("clips: wrote " + target.string() + " (" + std::to_string(loader.ClipCount()) +
                   " clips, " + std::to_string(image.size()) + " bytes)");
    return true;
}
} // namespace hx::bake
