// pvrtool's check of the PVR file it is asked to pack, over arbitrary bytes: whatever it accepts
// packs and unpacks back to the same bytes through the engine's own unpacker.
#include "engine/misc/imagelib/PvrContainer.h"
#include "tools/pvr/PvrWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::string why;
    if (!hx::tools::IsPvrFile(bytes, why))
    {
        if (why.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    if (bytes.size() > hx::kPvrLzoMaxUnpacked)
        return 0; // more than the engine unpacks
    const std::vector<uint8_t> packed = hx::tools::PackPvrLzo(bytes);
    hx::PvrLzoUnpacked unpacked;
    if (packed.empty() || !hx::UnpackPvrLzo(packed.data(), packed.size(), unpacked) ||
        std::vector<uint8_t>(unpacked.m_Data, unpacked.m_Data + unpacked.m_Size) != bytes)
        std::abort();
    return 0;
}
