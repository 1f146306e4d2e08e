/*
 * Gathers the particle descriptions of one or more XML files into a single cache image. Each
 * source is read, parsed and scanned for cut names in turn, with the same description list handed
 * to the parser each time. The image is built once from that list, validated and written last, so
 * a failure in any source leaves the existing cache as it was.
 */
#include "tools/bake/ParticlesBakeModule.h"

#include <system_error>
#include <vector>

#include "engine/core/FileHelpers.h"
#include "engine/misc/anim/ParticleLibrary.h"
#include "tools/bake/BakeOutput.h"
#include "tools/bake/NameCuts.h"

namespace hx::bake
{
namespace
{
constexpr const char* kSingleSource = "properties/particle.xml";
constexpr const char* kCache = "properties/particles.bindump";

// The sources in the order the engine reads them: the single file, or else the folder's files as
// the file layer lists them.
std::vector<std::filesystem::path> Sources(const std::filesystem::path& root)
{
    std::error_code code;
    const std::filesystem::path single = root / kSingleSource;
    // The error code overload reports trouble without throwing; a path that cannot be examined
    // counts as absent, and the folder is listed instead.
    if (std::filesystem::exists(single, code))
        return {single};
    const std::u16string pattern = (root / "properties" / "particles" / "*.xml").u16string();
    std::vector<WString> listed;
    // The file layer takes its own string type, so the pattern is copied over unit by unit and the
    // results are copied back the same way.
    ListMatchingFiles(listed, WString(pattern.begin(), pattern.end()));
    std::vector<std::filesystem::path> paths;
    for (const WString& path : listed)
    {
        std::u16string text(path.begin(), path.end());
        // Outside Windows a backslash is an ordinary character in a path, so it becomes a forward
        // slash, which std::filesystem accepts as a separator everywhere.
        for (char16_t& c : text)
            c = c == u'\\' ? u'/' : c;
        paths.emplace_back(text);
    }
    return paths;
}
} // namespace

const char* CParticlesBakeModule::Description() const
{
    return "properties/particle.xml or properties/particles/*.xml -> properties/particles.bindump";
}

bool CParticlesBakeModule::Bake(const BakeContext& context)
{
    const std::vector<std::filesystem::path> sources = Sources(context.contentRoot);
    if (sources.empty())
    {
        context.Report("particles: no particle XML, nothing to bake");
        return true;
    }
    std::vector<misc::anim::ParticleDescription> descriptions;
    for (const std::filesystem::path& source : sources)
    {
        std::vector<unsigned char> xml;
        if (!ReadModuleSource(context, "particles", source, xml))
            return false;
        const std::string name = source.string();
        // The engine would keep what came before a fault, but a cache must not freeze a broken source.
        if (!misc::anim::CParticleLibrary::ParseXml(reinterpret_cast<const char*>(xml.data()), xml.size(),
                                                    name.c_str(), descriptions))
        {
            context.ReportProblem("particles: " + name + " is not a complete XML document");
            return false;
        }
        // The returned count is not used: a cut name is a warning and does not fail the bake.
        ReportNameCuts(context, "particles", name, xml,
                       {{"particle", "id", NameKey::kCapacity}, {"particle", "tex_id", NameKey::kCapacity}},
                       false);
    }
    // Taken before the list is moved away, since its size cannot be relied on afterwards and the
    // final report needs it.
    const std::size_t count = descriptions.size();
    const std::vector<unsigned char> image =
        misc::anim::CParticleLibrary::BuildImage(std::move(descriptions));
    if (!misc::anim::CParticleLibrary::Validate(image.data(), image.size()))
    {
        context.ReportProblem("particles: the cache built from the sources does not validate");
        return false;
    }
    std::string error;
    const std::filesystem::path target = context.outputRoot / kCache;
    if (!WriteCacheFile(target, image, error))
    {
        context.ReportProblem("particles: " + error);
        return false;
    }
    context.Report("particles: wrote " + target.string() + " (" + std::to_string(count) + " descriptions, " +
                   std::to_string(image.size()) + " bytes)");
    return true;
}
} // namespace hx::bake
