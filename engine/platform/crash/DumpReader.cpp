/*
 * Turns a dump held in memory into one CrashDump. ReadCrashDump checks magic, version and header
 * size, then takes a separate reader for each section's declared length, so a parser works within
 * its own payload. ReadSection picks the parser by type, and the first damaged section ends the
 * whole parse.
 */
#include "engine/platform/crash/DumpReader.h"

#include <cstring>

#include "engine/misc/ByteReader.h"
#include "engine/platform/crash/DumpWriter.h"

namespace hx::platform
{
namespace
{
bool ReadSignal(CByteReader section, CrashDump& out)
{
    // Four 4-byte and three 8-byte values make 40 bytes, so this one check covers every read
    // below.
    if (section.GetSize() != kDumpSignalPayloadSize)
    {
        return false;
    }
    out.hasSignal = true;
    out.signal = section.ReadI32();
    out.signalCode = section.ReadI32();
    out.exceptionCode = section.ReadU32();
    out.threadId = section.ReadU32();
    out.faultAddress = section.ReadU64();
    out.instructionAddress = section.ReadU64();
    out.stackPointer = section.ReadU64();
    return true;
}

bool ReadRegisters(CByteReader section, CrashDump& out)
{
    const std::uint32_t count = section.ReadU32();
    section.Skip(4);
    // The product is taken in 64 bits: in 32 bits a count of 0x10000000 would wrap to 0 and match
    // an empty payload.
    if (section.HasFailed() || std::uint64_t(count) * 16 != section.GetRemaining())
    {
        return false;
    }
    out.registers.clear();
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const char* name = reinterpret_cast<const char*>(section.Take(8));
        const std::uint64_t value = section.ReadU64();
        // A name that fills all 8 bytes has no terminator, so strnlen stops at the field's end.
        out.registers.push_back({std::string(name, strnlen(name, 8)), value});
    }
    return true;
}

std::string Text(const CByteReader& section)
{
    return std::string(reinterpret_cast<const char*>(section.Here()), section.GetRemaining());
}

// False for a damaged section of a known type; a newer type is skipped.
bool ReadSection(std::uint32_t type, CByteReader section, CrashDump& out)
{
    switch (type)
    {
    case dump_section::kSignal:
        return ReadSignal(section, out);
    case dump_section::kRegisters:
        return ReadRegisters(section, out);
    case dump_section::kModules:
        out.modules = Text(section);
        return true;
    case dump_section::kStack:
    {
        const std::uint64_t address = section.ReadU64();
        // A payload of just the address passes and gives an empty stack; WriteStack leaves one
        // when it finds no mapping.
        if (section.HasFailed())
        {
            return false;
        }
        out.stackAddress = address;
        out.stack.assign(section.Here(), section.Here() + section.GetRemaining());
        return true;
    }
    case dump_section::kReport:
        out.report = Text(section);
        return true;
    default:
        return true;
    }
}
} // namespace

bool ReadCrashDump(const unsigned char* data, std::size_t size, CrashDump& out)
{
    static const unsigned char kMagic[8] = {'H', 'X', 'C', 'R', 'A', 'S', 'H', 0};
    CByteReader file(data, size);
    const std::uint8_t* magic = file.Take(sizeof(kMagic));
    const std::uint32_t version = file.ReadU32();
    const std::uint32_t headerSize = file.ReadU32();
    if (file.HasFailed() || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0)
    {
        return false;
    }
    // Stored before the check, so a caller can see which version was refused.
    out.version = version;
    if (version != 1 || headerSize < kDumpHeaderSize || headerSize > size)
    {
        return false;
    }
    // A longer header is accepted and its extra bytes are skipped.
    file.Seek(headerSize);
    while (file.GetRemaining() > 0)
    {
        const std::uint32_t type = file.ReadU32();
        file.Skip(4); // flags
        const std::uint64_t length = file.ReadU64();
        if (file.HasFailed() || length > file.GetRemaining() ||
            !ReadSection(type, file.TakeReader(std::size_t(length)), out))
        {
            return false;
        }
    }
    // Only the signal section is required; a dump without a report still counts.
    return out.hasSignal;
}
} // namespace hx::platform
