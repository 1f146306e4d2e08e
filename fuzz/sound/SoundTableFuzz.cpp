// The sound table over outside bytes: the cache's whole-file check and, on the same bytes as XML
// source, the builder, whose image must always pass that check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/sound/SoundDeclarationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using hx::sound::SoundDeclaration;
    using hx::sound::SoundDeclarationTable;
    if (SoundDeclarationTable::Validate(data, size))
    {
        // Everything a reader touches must lie inside the bytes.
        const uint32_t count =
            uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 | uint32_t(data[7]) << 24;
        volatile float sum = 0.0f;
        for (uint32_t i = 0; i < count; ++i)
        {
            const auto& record = *reinterpret_cast<const SoundDeclaration*>(data + 8 + size_t(i) * 352);
            sum = sum + record.volume + float(record.id.View().size() + record.file.View().size());
        }
    }
    SoundDeclarationTable table;
    table.BuildFromXml(reinterpret_cast<const char*>(data), size, "fuzz.xml");
    if (!SoundDeclarationTable::Validate(table.GetImage(), table.GetSize()))
        std::abort();
    return 0;
}
