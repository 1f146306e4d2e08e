#include "tools/bake/ClipsBakeModule.h"

#include <system_error>

#include "engine/misc/anim/ClipFormat.h"
#include "engine/misc/anim/ClipLibrary.h"
#include "engine/misc/anim/ClipsLoader.h"
#include "tools/bake/BakeOutput.h"
#include "tools/bake/NameCuts.h"

namespace hx::bake
{
namespace
{
constexpr const char* kSingleSource = "properties/clips.xml";
constexpr const char* kCache = "properties/clips.bindump";

bool IsXmlName(const std::filesystem::path& path)
{
    return path.extension() == ".xml" || path.extension() == ".XML";
}

// The files the engine's loader reads: the single file, or else the clip folder's XML files but
// the two it skips.
std::vector<std::filesystem::path> Sources(const std::filesystem::path& root)
{
    std::error_code code;
    if (std::filesystem::exists(root / kSingleSource, code))
        return {root / kSingleSource};
    std::vector<std::filesystem::path> sources;
    std::filesystem::directory_iterator it(root / "clips", code);
    for (; !code && it != std::filesystem::directory_iterator(); it.increment(code))
    {
        const std::filesystem::path& path = it->path();
        if (IsXmlName(path) && path.filename() != "groups.xml" && path.filename() != "state.xml")
            sources.push_back(path);
    }
    return sources;
}

// The attributes the loader stores into name keys, by the element that carries them.
const std::vector<NameField>& ClipNameFields()
{
    static const std::vector<NameField> fields = {
        {"Clip", "id", NameKey::kCapacity},
        {"image", "id", NameKey::kCapacity},
        {"image", "path", NameKey::kCapacity},
        {"image", "i_id", NameKey::kCapacity},
        {"particle", "id", NameKey::kCapacity},
        {"particle", "path", NameKey::kCapacity},
        {"particle", "p_id", NameKey::kCapacity},
        {"clip", "id", NameKey::kCapacity},
        {"clip", "path", NameKey::kCapacity},
        {"clip", "clip_id", NameKey::kCapacity},
        {"text", "id", NameKey::kCapacity},
        {"text", "path", NameKey::kCapacity},
        {"text", "ft", NameKey::kCapacity},
        {"text", "bk", NameKey::kCapacity},
        {"text", "tx", misc::anim::ClipTextKey::kCapacity},
        {"path", "id", NameKey::kCapacity},
        {"path", "path", NameKey::kCapacity},
        {"sd", "id", NameKey::kCapacity},
        {"kpid", "id", NameKey::kCapacity},
    };
    return fields;
}
} // namespace

const char* CClipsBakeModule::Description() const
{
    return "properties/clips.xml or clips/*.xml -> properties/clips.bindump";
}

bool CClipsBakeModule::Bake(const BakeContext& context)
{
    const std::vector<std::filesystem::path> sources = Sources(context.contentRoot);
    if (sources.empty())
    {
        context.Report("clips: no clip XML under " + context.contentRoot.string() + ", nothing to bake");
        return true;
    }
    // Read them here too: a folder or an unreadable file where a source should be is an error the
    // loader would pass over, and the name cuts are reported from the bytes.
    std::vector<std::pair<std::filesystem::path, std::vector<unsigned char>>> texts;
    for (const std::filesystem::path& source : sources)
    {
        std::vector<unsigned char> xml;
        if (!ReadModuleSource(context, "clips", source, xml))
            return false;
        texts.emplace_back(source, std::move(xml));
    }
    misc::anim::ClipsLoader loader;
    loader.LoadSources(context.contentRoot.string() + "/");
    // The engine would use what it could read, but a cache must not freeze a broken source.
    if (loader.ErrorCount() != 0)
    {
        context.ReportProblem("clips: " + std::to_string(loader.ErrorCount()) +
                              " clip files or clips could not be read (see the log)");
        return false;
    }
    for (const auto& [source, xml] : texts)
        ReportNameCuts(context, "clips", source.string(), xml, ClipNameFields(), false);
    const std::vector<std::uint8_t> image = loader.BuildImage();
    std::string reason;
    if (!misc::anim::CClipLibrary::ValidateImage(image.data(), image.size(), &reason))
    {
        context.ReportProblem("clips: the built image does not validate: " + reason);
        return false;
    }
    std::string error;
    const std::filesystem::path target = context.outputRoot / kCache;
    if (!WriteCacheFile(target, std::vector<unsigned char>(image.begin(), image.end()), error))
    {
        context.ReportProblem("clips: " + error);
        return false;
    }
    context.Report("clips: wrote " + target.string() + " (" + std::to_string(loader.ClipCount()) +
                   " clips, " + std::to_string(image.size()) + " bytes)");
    return true;
}
} // namespace hx::bake
