/*
 * Builds a resource table from the input as XML text, with two in-memory surface files for it to
 * name, then holds the result to the table's own block check and to a lookup of each image by id.
 * A document that is turned down ends the run quietly.
 */
#include "engine/graphics/ResourcesTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
// Two surfaces the documents may name: a 4 x 2 PNG and a PVR header of 8 x 8 DXT1.
const uint8_t kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00,
                        0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
                        0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x7F, 0xA8, 0x7D, 0x63};

class CSurfaceFiles : public hx::misc::imagelib::CFileViewSource
{
public:
    CSurfaceFiles()
    {
        // 52 bytes of header and 32 of data: 8 x 8 DXT1 is four 4 x 4 blocks of 8 bytes each.
        m_Pvr.assign(52 + 32, 0);
        const uint32_t fields[] = {52, 8, 8, 0, 32, 32, 4};
        std::memcpy(m_Pvr.data(), fields, sizeof(fields));
        std::memcpy(m_Pvr.data() + 44, "PVR!", 4);
    }
    bool MapFile(std::string_view path, hx::misc::imagelib::FileView& view) override
    {
        if (path == "a.png")
        {
            view.m_Data = kPng;
            view.m_Size = sizeof(kPng);
            return true;
        }
        if (path == "b.pvr")
        {
            view.m_Data = m_Pvr.data();
            view.m_Size = m_Pvr.size();
            return true;
        }
        return false;
    }
    void UnmapFile(const hx::misc::imagelib::FileView&) override {}

private:
    std::vector<uint8_t> m_Pvr;
};
} // namespace

// Whatever document comes in, the block built from it must pass the table's own validation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSurfaceFiles files;
    hx::CResourcesTable table;
    if (table.BuildFromXmlText(files, reinterpret_cast<const char*>(data), size, "fuzz.xml"))
    {
        if (!hx::CResourcesTable::ValidateBlock(table.GetData(), table.GetSize()))
            __builtin_trap();
        // The lookup must return the very record it started from, so two records sharing an id
        // would trap here, as would an index that can't find its own entry.
        for (uint32_t k = 0; k < table.GetImageCount(); ++k)
            if (table.FindImage(table.GetIndexRecord(k)->m_Id) != table.GetIndexRecord(k))
                __builtin_trap();
    }
    return 0;
}
