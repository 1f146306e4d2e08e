#include "tools/bake/SoundsBakeModule.h"

#include <system_error>

#include "engine/sound/SoundDeclarationTable.h"
#include "tools/bake/BakeOutput.h"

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
    std::error_code code;
    if (!std::filesystem::exists(source, code))
    {
        context.Report("sounds: no " + source.string() + ", nothing to bake");
        return true;
    }
    std::vector<unsigned char> xml;
    if (!ReadSourceFile(source, xml))
    {
        context.Report("sounds: cannot read " + source.string());
        return false;
    }
    sound::SoundDeclarationTable table;
    bool whole = false;
    table.BuildFromXml(reinterpret_cast<const char*>(xml.data()), xml.size(), kSource, &whole);
    // The engine would use a partial table, but a cache must not freeze a broken source.
    if (!whole)
    {
        context.Report("sounds: " + source.string() + " is not a complete XML document");
        return false;
    }
    if (!sound::SoundDeclarationTable::Validate(table.GetImage(), table.GetSize()))
    {
        context.Report("sounds: the table built from " + source.string() + " does not validate");
        return false;
    }
    const std::vector<unsigned char> bytes(table.GetImage(), table.GetImage() + table.GetSize());
    std::string error;
    const std::filesystem::path target = context.outputRoot / kCache;
    if (!WriteCacheFile(target, bytes, error))
    {
        context.Report("sounds: " + error);
        return false;
    }
    context.Report("sounds: wrote " + target.string() + " (" + std::to_string(table.GetCount()) +
                   " sounds, " + std::to_string(bytes.size()) + " bytes)");
    return true;
}
} // namespace hx::bake
