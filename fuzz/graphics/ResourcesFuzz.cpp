#include "engine/graphics/ResourcesTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
// Serves the fuzz input as the cache file; no surface file exists.
class CInputFiles : public hx::misc::imagelib::CFileViewSource
{
public:
    CInputFiles(const uint8_t* data, size_t size) : m_Bytes(data, data + size) {}
    bool MapFile(std::string_view path, hx::misc::imagelib::FileView& view) override
    {
        if (path != "properties/resources.bindump")
            return false;
        view.m_Data = m_Bytes.data();
        view.m_Size = m_Bytes.size();
        return true;
    }
    void UnmapFile(const hx::misc::imagelib::FileView&) override {}

private:
    std::vector<uint8_t> m_Bytes;
};
} // namespace

// Whatever the validation accepts must be safe to walk the way the texture manager does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInputFiles files(data, size);
    hx::CResourcesTable table;
    if (!table.LoadBindump(files, "properties/resources.bindump"))
        return 0;
    volatile uint32_t sink = 0;
    volatile float area = 0;
    for (uint32_t k = 0; k < table.GetImageCount(); ++k)
    {
        const hx::ImageIndexRecord* rec = table.GetIndexRecord(k);
        const hx::ImageInfo* info = table.ImageAt(*rec);
        if (table.FindImage(rec->m_Id) == nullptr)
            sink = sink + 1;
        for (int s = 0; s < info->m_SequenceLength; ++s)
            sink = sink + uint32_t(info->m_Delays[info->m_Sequence[s]]);
        for (uint32_t f = 0; f < info->m_FrameCount; ++f)
            area = area + info->Frames()[f].right - info->Frames()[f].left;
        if (const hx::SurfaceRecord* surface = table.SurfaceAt(info->m_SurfaceOffset))
            sink = sink + surface->m_Path.View().size();
    }
    return 0;
}
