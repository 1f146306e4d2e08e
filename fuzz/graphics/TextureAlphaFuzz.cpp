#include "engine/graphics/TextureAlphaMap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
class CInputFiles : public hx::misc::imagelib::CFileViewSource
{
public:
    CInputFiles(const uint8_t* data, size_t size) : m_Bytes(data, data + size) {}
    bool MapFile(std::string_view, hx::misc::imagelib::FileView& view) override
    {
        view.m_Data = m_Bytes.data();
        view.m_Size = m_Bytes.size();
        return true;
    }
    void UnmapFile(const hx::misc::imagelib::FileView&) override {}

private:
    std::vector<uint8_t> m_Bytes;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInputFiles files(data, size);
    hx::CTextureAlphaMap map;
    if (!map.Load(files))
        return 0;
    uint32_t count = 0;
    std::memcpy(&count, data + 4, 4);
    volatile int sink = 0;
    const auto* records = reinterpret_cast<const hx::TextureAlphaRecord*>(data + 8);
    for (uint32_t k = 0; k < count && k < 64; ++k)
    {
        hx::NameKey name(records[k].m_Name.View());
        const int w = records[k].m_Width;
        const int h = records[k].m_Height;
        for (int y = -1; y <= h && y < 64; ++y)
            for (int x = -1; x <= w && x < 64; ++x)
                sink = sink + map.HitTestByName(name, x, y);
    }
    return 0;
}
