/*
 * Turns the sound declarations into the binary cache the engine loads. Bake reads the XML bytes,
 * lets the engine's SoundDeclarationTable build its image from them, and writes that image out
 * once the document has proved whole and the image validates. Every failure after the source is
 * found returns false before the cache is written. Name lengths are checked against the engine's
 * own capacities on the way.
 */
#include "tools/bake/SoundsBakeModule.h"

#include "engine/sound/SoundDeclarationTable.h"
#include "tools/bake/BakeOutput.h"
#include "tools/bake/NameCuts.h"

namespace hx::bake
{
namespace
{
constexpr const char* kSource = "properties/sounds.xml";
constexpr const char* kCache = "properties/sounds.bindump";
} // namespace

const char* CSoundsBakeModule::Description() const
{
    return "properties/sounds.xml -> properties/sounds.bindump";
}

bool CSoundsBakeModule::Bake(const BakeContext& context)
{
    const std::filesystem::path source = context.contentRoot / kSource;
    // No source means nothing to bake, which counts as success; a source that is there but cannot
    // be read is a failure.
    if (!SourceExists(context, "sounds", source))
        return true;
    std::vector<unsigned char> xml;
    if (!ReadModuleSource(context, "sounds", source, xml))
        return false;
    sound::SoundDeclarationTable table;
    bool whole = false;
    table.BuildFromXml(reinterpret_cast<const char*>(xml.data()), xml.size(), kSource, &whole);
    // The engine would use a partial table, but a cache must not freeze a broken source.
    if (!whole)
    {
        context.ReportProblem("sounds: " + source.string() + " is not a complete XML document");
        return false;
    }
    if (!sound::SoundDeclarationTable::Validate(table.GetImage(), table.GetSize()))
    {
        context.ReportProblem("sounds: the table built from " + source.string() + " does not validate");
        return false;
    }
    ReportNameCuts(context, "sounds", source.string(), xml,
                   {{"sound", "file", decltype(sound::SoundDeclaration::file)::kCapacity},
                    {"sound", "id", NameKey::kCapacity},
                    {"sound", "group_template", NameKey::kCapacity}},
                   false);
    // Copies exactly GetSize() bytes, so the cache holds the table image byte for byte and the
    // size in the summary is that of the data.
    const std::vector<unsigned char> bytes(table.GetImage(), table.GetImage() + table.GetSize());
    return WriteModuleCache(context, "sounds", context.outputRoot / kCache, bytes,
                            std::to_string(table.GetCount()) + " sounds, " + std::to_string(bytes.size()) +
                                " bytes");
}
} // namespace hx::bake
