#include "engine/misc/imagelib/PvrContainer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::PvrHeader header;
    if (hx::ParsePvrHeader(data, size, header))
    {
        // What an upload would read: it must be covered by the data or refused by the caller.
        const size_t level = hx::FormatLevelSize(header.m_Format, header.m_Width, header.m_Height);
        if (level <= size - hx::kPvrHeaderSize && level > 0)
        {
            volatile uint8_t last = data[hx::kPvrHeaderSize + level - 1];
            (void)last;
        }
    }
    return 0;
}
