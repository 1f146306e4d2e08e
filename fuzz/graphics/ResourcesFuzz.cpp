/*
 * Loads the input as the bindump resource table and, once accepted, follows each image from its
 * index record to its delays, frames and surface path, where a bad offset or count that validation
 * let through would read out of bounds.
 */
#include "engine/graphics/ResourcesTable.h"
#include "fuzz/graphics/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Whatever the validation accepts must be safe to walk the way the texture manager does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No surface file exists.
    hx::fuzz::CFuzzInputFile files("properties/resources.bindump", data, size);
    hx::CResourcesTable table;
    if (!table.LoadBindump(files, "properties/resources.bindump"))
        return 0;
    // Volatile, so the compiler can't drop the reads whose results go nowhere else.
    volatile uint32_t sink = 0;
    volatile float area = 0;
    for (uint32_t k = 0; k < table.GetImageCount(); ++k)
    {
        const hx::ImageIndexRecord* rec = table.GetIndexRecord(k);
        const hx::ImageInfo* info = table.ImageAt(*rec);
        if (table.FindImage(rec->m_Id) == nullptr)
            sink = sink + 1;
        // Each sequence entry is itself an index into the delays, so a length in range isn't
        // enough.
        for (int s = 0; s < info->m_SequenceLength; ++s)
            sink = sink + uint32_t(info->m_Delays[info->m_Sequence[s]]);
        for (uint32_t f = 0; f < info->m_FrameCount; ++f)
            area = area + info->Frames()[f].right - info->Frames()[f].left;
        if (const hx::SurfaceRecord* surface = table.SurfaceAt(info->m_SurfaceOffset))
            sink = sink + surface->m_Path.View().size();
    }
    return 0;
}
