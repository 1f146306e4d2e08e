/*
 * Unpacks arbitrary bytes, then reads the last unpacked byte, so a reported size beyond the buffer
 * shows, and parses the result as a PVR header.
 */
#include "engine/misc/imagelib/PvrContainer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::PvrLzoUnpacked unpacked;
    if (hx::UnpackPvrLzo(data, size, unpacked))
    {
        volatile uint8_t last = unpacked.m_Data[unpacked.m_Size - 1];
        (void)last;
        hx::PvrHeader header;
        hx::ParsePvrHeader(unpacked.m_Data, unpacked.m_Size, header);
    }
    return 0;
}
