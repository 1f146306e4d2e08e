/*
 * Gives the two factors of a texture level's packed size, bytes per row and number of rows,
 * counting 4x4 blocks for the Dxt formats.
 */
#include "engine/platform/gpu/GpuTypes.h"

namespace hx::platform::gpu
{

uint32_t PackedRowBytes(Format format, uint32_t width)
{
    switch (format)
    {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return width * 4;
    case Format::A4R4G4B4:
    case Format::R5G6B5:
    case Format::A1R5G5B5:
        return width * 2;
    case Format::Dxt1:
        // A partial block takes a whole one: width 5 gives (5 + 3) / 4 = 2 blocks, 16 bytes.
        return (width + 3) / 4 * 8;
    case Format::Dxt3:
    case Format::Dxt5:
        return (width + 3) / 4 * 16;
    default:
        return 0;
    }
}

uint32_t PackedRowCount(Format format, uint32_t height)
{
    return IsBlockCompressed(format) ? (height + 3) / 4 : height;
}

} // namespace hx::platform::gpu
