#pragma once

// Inside the GPU layer only.

#include "engine/platform/gpu/GpuTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hx::platform::gpu
{

struct GlApi;

// The driver storage of released plain textures, kept so that a new texture of the same size
// and format is filled in place: fresh storage costs the driver an allocation and a zero fill
// on top of the copy. Holds at most kBudgetBytes, dropping the oldest first; owned by one
// device, main thread only. The caller empties it at every reset and before the context goes.
class CGpuTexturePool
{
public:
    static constexpr size_t kBudgetBytes = size_t(32) << 20;

    // A kept texture name of this size and format, taken out of the pool; 0 when none is kept.
    // Its storage is defined and holds stale pixels.
    uint32_t Take(uint32_t width, uint32_t height, Format format);
    // Keeps the name; false (the caller deletes it) for a texture larger than the budget.
    bool Keep(GlApi& gl, uint32_t name, uint32_t width, uint32_t height, Format format);
    // Deletes every kept name.
    void Drain(GlApi& gl);
    uint32_t GetCount() const { return uint32_t(m_Entries.size()); }
    size_t GetBytes() const { return m_Bytes; }

private:
    struct Entry
    {
        uint32_t name;
        uint32_t width;
        uint32_t height;
        Format format;
        size_t bytes;
    };
    std::vector<Entry> m_Entries; // oldest first
    size_t m_Bytes = 0;
};

} // namespace hx::platform::gpu
