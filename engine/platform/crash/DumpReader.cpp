#include "engine/platform/crash/DumpReader.h"

#include <cstring>

#include "engine/platform/crash/DumpWriter.h"

namespace hx::platform
{
namespace
{
std::uint32_t GetU32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint64_t GetU64(const unsigned char* p)
{
    return std::uint64_t(GetU32(p)) | std::uint64_t(GetU32(p + 4)) << 32;
}

bool ReadSignal(const unsigned char* p, std::uint64_t size, CrashDump& out)
{
    if (size != kDumpSignalPayloadSize)
    {
        return false;
    }
    out.hasSignal = true;
    out.signal = int(GetU32(p));
    out.signalCode = int(GetU32(p + 4));
    out.exceptionCode = GetU32(p + 8);
    out.threadId = GetU32(p + 12);
    out.faultAddress = GetU64(p + 16);
    out.instructionAddress = GetU64(p + 24);
    out.stackPointer = GetU64(p + 32);
    return true;
}

bool ReadRegisters(const unsigned char* p, std::uint64_t size, CrashDump& out)
{
    if (size < 8)
    {
        return false;
    }
    const std::uint64_t count = GetU32(p);
    if (count > (size - 8) / 16 || 8 + count * 16 != size)
    {
        return false;
    }
    out.registers.clear();
    for (std::uint64_t i = 0; i < count; ++i)
    {
        const unsigned char* entry = p + 8 + i * 16;
        const char* name = reinterpret_cast<const char*>(entry);
        out.registers.push_back({std::string(name, strnlen(name, 8)), GetU64(entry + 8)});
    }
    return true;
}
} // namespace

bool ReadCrashDump(const unsigned char* data, std::size_t size, CrashDump& out)
{
    static const unsigned char kMagic[8] = {'H', 'X', 'C', 'R', 'A', 'S', 'H', 0};
    if (size < kDumpHeaderSize || std::memcmp(data, kMagic, sizeof(kMagic)) != 0)
    {
        return false;
    }
    out.version = GetU32(data + 8);
    const std::uint32_t headerSize = GetU32(data + 12);
    if (out.version != 1 || headerSize < kDumpHeaderSize || headerSize > size)
    {
        return false;
    }
    std::size_t at = headerSize;
    while (at < size)
    {
        if (size - at < kDumpSectionHeaderSize)
        {
            return false;
        }
        const std::uint32_t type = GetU32(data + at);
        const std::uint64_t length = GetU64(data + at + 8);
        at += kDumpSectionHeaderSize;
        if (length > size - at)
        {
            return false;
        }
        const unsigned char* p = data + at;
        bool ok = true;
        switch (type)
        {
        case dump_section::kSignal:
            ok = ReadSignal(p, length, out);
            break;
        case dump_section::kRegisters:
            ok = ReadRegisters(p, length, out);
            break;
        case dump_section::kModules:
            out.modules.assign(reinterpret_cast<const char*>(p), std::size_t(length));
            break;
        case dump_section::kStack:
            ok = length >= 8;
            if (ok)
            {
                out.stackAddress = GetU64(p);
                out.stack.assign(p + 8, p + length);
            }
            break;
        case dump_section::kReport:
            out.report.assign(reinterpret_cast<const char*>(p), std::size_t(length));
            break;
        default:
            break; // a newer section: skipped
        }
        if (!ok)
        {
            return false;
        }
        at += std::size_t(length);
    }
    return out.hasSignal;
}
} // namespace hx::platform
