#include "tools/bake/ResourcesBakeModule.h"

#include "engine/graphics/ResourcesTable.h"
#include "tools/bake/BakeOutput.h"

#include <list>
#include <string>
#include <system_error>

namespace hx::bake
{
namespace
{
constexpr const char* kXmlPath = "properties/resources.xml";
constexpr const char* kBindumpPath = "properties/resources.bindump";

// Loose files of the content folder; content paths may use either separator.
class CContentFiles : public misc::imagelib::CFileViewSource
{
public:
    explicit CContentFiles(std::filesystem::path root) : m_Root(std::move(root)) {}

    bool MapFile(std::string_view path, misc::imagelib::FileView& view) override
    {
        std::string relative(path);
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        std::vector<unsigned char> bytes;
        if (!ReadSourceFile(m_Root / relative, bytes))
            return false;
        m_Open.push_back(std::move(bytes));
        view.m_Data = m_Open.back().data();
        view.m_Size = m_Open.back().size();
        view.m_Handle = &m_Open.back();
        return true;
    }

    void UnmapFile(const misc::imagelib::FileView& view) override
    {
        m_Open.remove_if([&](const std::vector<unsigned char>& bytes) { return &bytes == view.m_Handle; });
    }

private:
    std::filesystem::path m_Root;
    std::list<std::vector<unsigned char>> m_Open;
};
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
