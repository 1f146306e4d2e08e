/*
 * Reads arbitrary bytes as a crash dump, replacing a null input with a one-byte buffer.
 */
#include <cstddef>
#include <cstdint>

#include "engine/platform/crash/DumpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::platform::CrashDump dump;
    static const unsigned char kEmpty[1] = {0};
    hx::platform::ReadCrashDump(data != nullptr ? data : kEmpty, size, dump);
    return 0;
}
