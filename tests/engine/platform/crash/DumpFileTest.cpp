/*
 * Writes a crash dump from a live process, reads it back and checks that the reader refuses
 * damaged input. The fixture fills a context with known values, points its stack pointer at a
 * marked local array, and keeps the written file's bytes in memory. The tests then parse those
 * bytes whole or alter a copy of them, so the layout they rely on is spelled out here: a 16-byte
 * file header, then sections that each have a 16-byte header and a payload.
 */
#include "engine/platform/crash/DumpReader.h"
#include "engine/platform/crash/DumpWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hx::platform
{
namespace
{
std::vector<unsigned char> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t FixedReport(const CrashContext&, char* buffer, std::size_t capacity)
{
    // The terminating null is left out of the copy and the count, so the 13 characters compare
    // equal to the report read back.
    const char text[] = "report text\r\n";
    std::memcpy(buffer, text, sizeof(text) - 1);
    return capacity >= sizeof(text) ? sizeof(text) - 1 : 0;
}

// A dump written outside a crash: the live stack stands in for the crashing thread's.
class DumpFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = std::filesystem::current_path() / "test.dmp";
        // The writer reaches these bytes only through an address held as an integer; volatile
        // keeps the stores from being optimised away. The array must stay in scope until the dump
        // is written.
        volatile unsigned char marker[64];
        for (unsigned i = 0; i < sizeof(marker); ++i)
        {
            marker[i] = static_cast<unsigned char>(0xA0 + i);
        }
        m_Context.signal = 11;
        m_Context.signalCode = 1;
        m_Context.exceptionCode = crash_code::kAccessViolation;
        m_Context.faultAddress = 0x10;
        m_Context.instructionAddress = 0x123456789ABCull;
        m_Context.stackPointer = reinterpret_cast<std::uintptr_t>(&marker[0]);
        m_Context.threadId = CurrentThreadId();
        ASSERT_TRUE(WriteCrashDump(m_Path.c_str(), m_Context, &FixedReport));
        m_Bytes = ReadFile(m_Path);
        m_Marker.assign(marker, marker + sizeof(marker));
    }
    std::filesystem::path m_Path;
    CrashContext m_Context;
    std::vector<unsigned char> m_Bytes;
    std::vector<unsigned char> m_Marker;
};

TEST_F(DumpFileTest, RoundTrip)
{
    CrashDump dump;
    ASSERT_TRUE(ReadCrashDump(m_Bytes.data(), m_Bytes.size(), dump));
    // Eight bytes of magic, then version 1 and header size 16, both as little-endian 32-bit
    // numbers.
    EXPECT_EQ(std::memcmp(m_Bytes.data(), "HXCRASH\0\1\0\0\0\x10\0\0\0", 16), 0);
    EXPECT_EQ(dump.signal, 11);
    EXPECT_EQ(dump.signalCode, 1);
    EXPECT_EQ(dump.exceptionCode, crash_code::kAccessViolation);
    EXPECT_EQ(dump.faultAddress, 0x10u);
    EXPECT_EQ(dump.instructionAddress, 0x123456789ABCull) << "addresses keep their full width";
    EXPECT_EQ(dump.threadId, m_Context.threadId);
    EXPECT_TRUE(dump.registers.empty()) << "no saved registers outside a signal";
    EXPECT_NE(dump.modules.find("hx_platform_crash_dump_file_test"), std::string::npos);
    EXPECT_EQ(dump.stackAddress, m_Context.stackPointer);
    ASSERT_GE(dump.stack.size(), m_Marker.size());
    EXPECT_TRUE(std::equal(m_Marker.begin(), m_Marker.end(), dump.stack.begin()))
        << "raw stack bytes from the pointer";
    EXPECT_LE(dump.stack.size(), kDumpStackLimit);
    EXPECT_EQ(dump.report, "report text\r\n");
}

TEST_F(DumpFileTest, DamagedFilesAreRefused)
{
    struct Case
    {
        const char* what;
        // The patch overwrites bytes from this offset; an empty patch leaves the contents alone
        // and the case tests only the cut.
        std::size_t offset;
        std::vector<unsigned char> patch;
        std::size_t truncateTo;
    };
    const std::size_t n = m_Bytes.size();
    // The first section's header starts at 16 and its 64-bit length at 16 + 8 = 24. Writing 39
    // there makes the 40-byte signal payload one byte short. The cut at 16 + 16 + 40 + 5 = 77
    // leaves five bytes of the second section's header.
    const Case cases[] = {
        {"bad magic", 0, {'X'}, n},
        {"unknown version", 8, {2}, n},
        {"header size past the end", 12, {0xFF, 0xFF, 0xFF, 0x7F}, n},
        {"section longer than the file", 16 + 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, n},
        {"signal payload of the wrong size", 16 + 8, {39}, n},
        {"truncated section header", 0, {}, 16 + 16 + 40 + 5},
        {"truncated payload", 0, {}, n - 3},
        {"header only", 0, {}, 16},
        {"short file", 0, {}, 7},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> bytes = m_Bytes;
        // Patch before cutting: the offsets refer to the full-length copy.
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + std::ptrdiff_t(c.offset));
        bytes.resize(c.truncateTo);
        CrashDump dump;
        EXPECT_FALSE(ReadCrashDump(bytes.data(), bytes.size(), dump)) << c.what;
    }
}

TEST_F(DumpFileTest, UnknownSectionsAreSkipped)
{
    std::vector<unsigned char> bytes = m_Bytes;
    // Section type 99 with a payload length of 3. The next section follows directly, without
    // padding, so the reader must step by exactly 16 + 3 bytes to find it.
    const unsigned char extra[16 + 3] = {99, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'};
    bytes.insert(bytes.begin() + 16, std::begin(extra), std::end(extra));
    CrashDump dump;
    EXPECT_TRUE(ReadCrashDump(bytes.data(), bytes.size(), dump));
    EXPECT_EQ(dump.report, "report text\r\n");
}

TEST(DumpWriter, FileThatCannotBeCreated)
{
    CrashContext context;
    EXPECT_FALSE(WriteCrashDump("/nonexistent-folder/x/crash.dmp", context, nullptr));
}
} // namespace
} // namespace hx::platform
