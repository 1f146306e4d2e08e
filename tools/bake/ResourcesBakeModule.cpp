#include "tools/bake/ResourcesBakeModule.h"

#include "engine/graphics/ResourcesTable.h"
#include "tools/bake/BakeOutput.h"
#include "tools/bake/ContentFiles.h"

#include <string>
#include <system_error>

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
    std::error_code code;
    if (!std::filesystem::exists(source, code))
    {
        context.Report("resources: no " + source.string() + ", nothing to bake");
        return true;
    }
    CContentFiles files(context.contentRoot);
    CResourcesTable table;
    if (!table.BuildFromXml(files, kXmlPath))
    {
        context.Report("resources: " + source.string() + " cannot be read as a resources document");
        return false;
    }
    const std::vector<unsigned char> block(table.GetData(), table.GetData() + table.GetSize());
    std::string error;
    const std::filesystem::path target = context.outputRoot / kBindumpPath;
    if (!WriteCacheFile(target, block, error))
    {
        context.Report("resources: " + error);
        return false;
    }
    context.Report("resources: wrote " + target.string() + " (" + std::to_string(block.size()) + " bytes, " +
                   std::to_string(table.GetImageCount()) + " images)");
    return true;
}
} // namespace hx::bake
