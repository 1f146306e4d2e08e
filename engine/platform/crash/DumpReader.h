#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads the dump files that DumpWriter.h describes (the format is documented there), for tests and
// for tools that print a dump. Every size is checked against the bytes that are there; a damaged
// file is refused, never read past its end.

namespace hx::platform
{
struct CrashDump
{
    struct Register
    {
        std::string name;
        std::uint64_t value = 0;
    };

    std::uint32_t version = 0;
    bool hasSignal = false;
    int signal = 0;
    int signalCode = 0;
    std::uint32_t exceptionCode = 0;
    std::uint32_t threadId = 0;
    std::uint64_t faultAddress = 0;
    std::uint64_t instructionAddress = 0;
    std::uint64_t stackPointer = 0;
    std::vector<Register> registers;
    std::string modules;
    std::uint64_t stackAddress = 0;
    std::vector<unsigned char> stack;
    std::string report;
};

// Parses a whole dump held in memory. False (out partly filled) for a damaged file.
bool ReadCrashDump(const unsigned char* data, std::size_t size, CrashDump& out);
} // namespace hx::platform
