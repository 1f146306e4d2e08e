/*
 * Recycles GL texture names together with their storage. Keep appends at the back and deletes from
 * the front to stay within the budget, Take removes an exact match, and m_Bytes has to follow
 * every change to the list.
 */
#include "engine/platform/gpu/GpuTexturePool.h"

#include "engine/platform/gpu/GlShared.h"

namespace hx::platform::gpu
{

uint32_t CGpuTexturePool::Take(uint32_t width, uint32_t height, Format format)
{
    // Newest first: its pages are the likeliest still in the cache.
    for (size_t i = m_Entries.size(); i-- > 0;)
    {
        const Entry& entry = m_Entries[i];
        if (entry.width == width && entry.height == height && entry.format == format)
        {
            // Copied out first, because erase invalidates the reference to the entry.
            const uint32_t name = entry.name;
            m_Bytes -= entry.bytes;
            m_Entries.erase(m_Entries.begin() + ptrdiff_t(i));
            return name;
        }
    }
    return 0;
}

bool CGpuTexturePool::Keep(GlApi& gl, uint32_t name, uint32_t width, uint32_t height, Format format)
{
    const size_t bytes = size_t(PackedRowBytes(format, width)) * PackedRowCount(format, height);
    if (name == 0 || bytes == 0 || bytes > kBudgetBytes)
    {
        return false;
    }
    size_t drop = 0;
    size_t kept = m_Bytes;
    // Ends at the latest when all entries are dropped, as the new one fits the budget alone. With
    // three entries of 10 MiB and a new one of 8, only the oldest goes, leaving 28 of 32 MiB used.
    while (kept + bytes > kBudgetBytes)
    {
        kept -= m_Entries[drop].bytes;
        gl.DeleteTextures(1, &m_Entries[drop].name);
        ++drop;
    }
    m_Entries.erase(m_Entries.begin(), m_Entries.begin() + ptrdiff_t(drop));
    m_Entries.push_back({name, width, height, format, bytes});
    m_Bytes = kept + bytes;
    return true;
}

void CGpuTexturePool::Drain(GlApi& gl)
{
    for (Entry& entry : m_Entries)
    {
        gl.DeleteTextures(1, &entry.name);
    }
    m_Entries.clear();
    m_Bytes = 0;
}

} // namespace hx::platform::gpu
