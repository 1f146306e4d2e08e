/*
 * Compiles the resources document into the engine's binary table and writes the table's bytes
 * unchanged as the cache. The document is read here for the read error and the scan for cut names,
 * while the table is built by path through the content folder's file source. The fonts module
 * loads its table from the same relative path.
 */
#include "tools/bake/ResourcesBakeModule.h"

#include "engine/graphics/ResourcesTable.h"
#include "tools/bake/BakeOutput.h"
#include "tools/bake/ContentFiles.h"
#include "tools/bake/NameCuts.h"

#include <string>

namespace hx::bake
{
namespace
{
constexpr const char* kXmlPath = "properties/resources.xml";
constexpr const char* kBindumpPath = "properties/resources.bindump";

} // namespace

const char* CResourcesBakeModule::Description() const
{
    return "properties/resources.xml -> properties/resources.bindump";
}

bool CResourcesBakeModule::Bake(const BakeContext& context)
{
    const std::filesystem::path source = context.contentRoot / kXmlPath;
    if (!SourceExists(context, "resources", source))
        return true;
    std::vector<unsigned char> xml;
    if (!ReadModuleSource(context, "resources", source, xml))
        return false;
    CContentFiles files(context.contentRoot);
    CResourcesTable table;
    if (!table.BuildFromXml(files, kXmlPath))
    {
        context.ReportProblem("resources: " + source.string() + " cannot be read as a resources document");
        return false;
    }
    // Runs only once the table has been built, so a refused document gives no cut warnings. Cuts
    // do not stop the write, and surface paths are measured against their own key's capacity.
    ReportNameCuts(context, "resources", source.string(), xml,
                   {{"surface", "path", SurfacePathKey::kCapacity},
                    {"group", "id", NameKey::kCapacity},
                    {"image", "id", NameKey::kCapacity}},
                   false);
    const std::vector<unsigned char> block(table.GetData(), table.GetData() + table.GetSize());
    return WriteModuleCache(context, "resources", context.outputRoot / kBindumpPath, block,
                            std::to_string(block.size()) + " bytes, " +
                                std::to_string(table.GetImageCount()) + " images");
}
} // namespace hx::bake
