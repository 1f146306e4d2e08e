/*
 * Loads the input as the alpha map and, if it is accepted, hit tests up to 64 of its records by
 * the names stored in the input.
 */
#include "engine/graphics/TextureAlphaMap.h"
#include "fuzz/graphics/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::fuzz::CFuzzInputFile files(hx::CTextureAlphaMap::kFileName, data, size);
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
        // Runs from -1 to the height and width inclusive, so for sides below 64 the points just
        // outside each edge are tried too; the cap of 64 bounds the work.
        for (int y = -1; y <= h && y < 64; ++y)
            for (int x = -1; x <= w && x < 64; ++x)
                sink = sink + map.HitTestByName(name, x, y);
    }
    return 0;
}
