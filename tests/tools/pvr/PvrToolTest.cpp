/*
 * Checks the texture tool by reading its output with the engine's own code. Raw pixels from
 * WriteBytes go through the "pvr" command into a PVR file, which ParsePvrHeader and
 * FormatLevelSize measure; the "lzo" command then packs that file and UnpackPvrLzo has to give it
 * back byte for byte. A second table feeds the tool broken arguments and files and expects an exit
 * code, a message and no output.
 */
#include "engine/misc/imagelib/PvrContainer.h"
#include "tests/tools/ToolRun.h"
#include "tools/pvr/PvrWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
hx::test::ToolRun RunPvr(const std::vector<std::string>& arguments)
{
    return hx::test::RunTool(HX_PVR_TOOL, arguments);
}

// Byte i holds i * 7 cut to eight bits, so byte 37 is 259 - 256 = 3. The values repeat only after
// 256 bytes, so shifted or swapped data shows up in a comparison.
void WriteBytes(const fs::path& path, std::size_t count)
{
    std::vector<char> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = char(i * 7);
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::vector<std::uint8_t> bytes;
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the caller goes on
    // with whatever was read.
    EXPECT_TRUE(hx::tools::ReadFile(path.string(), bytes)) << path;
    return bytes;
}
} // namespace

// The header says what the data holds, in the engine's own measure, for plain and compressed types.
TEST(PvrTool, WritesFilesTheEngineReads)
{
    // "type" is the number given on the command line, "format" the one the engine reads back from
    // the header, and "bytes" the exact size of the raw data. Block formats round up: 5 x 5 pixels
    // in blocks of 4 x 4 take 2 x 2 blocks, 32 bytes at 8 each.
    struct Case
    {
        std::uint32_t width, height, type;
        std::size_t bytes;
        std::uint8_t format;
    } cases[] = {
        {3, 2, 5, 24, 1},   // ARGB 8888
        {5, 3, 0, 30, 3},   // ARGB 4444
        {5, 5, 32, 32, 11}, // DXT1: 2 x 2 blocks of 8 bytes
        {4, 4, 36, 16, 15}, // DXT5: one block of 16 bytes
        {8, 8, 25, 32, 8},  // PVRTC 4 bits
    };
    for (const Case& c : cases)
    {
        const std::string label =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " type " + std::to_string(c.type);
        WriteBytes("raw.bin", c.bytes);
        const hx::test::ToolRun run = RunPvr({"pvr", std::to_string(c.width), std::to_string(c.height),
                                              std::to_string(c.type), "raw.bin", "out.pvr"});
        // Stops the test on failure, since out.pvr from the case before would still be there and
        // be read in its place.
        ASSERT_EQ(run.exitCode, 0) << label << "\n" << run.err;
        EXPECT_EQ(run.err, "") << label;
        const std::vector<std::uint8_t> pvr = ReadBytes("out.pvr");
        // A header of 52 bytes and then the pixels: 52 + 24 = 76 for the first case.
        ASSERT_EQ(pvr.size(), 52 + c.bytes) << label;
        std::uint32_t width = 0, height = 0;
        std::uint8_t format = 0;
        ASSERT_TRUE(hx::ParsePvrHeader(pvr.data(), pvr.size(), width, height, format)) << label;
        EXPECT_EQ(width, c.width) << label;
        EXPECT_EQ(height, c.height) << label;
        EXPECT_EQ(format, c.format) << label;
        EXPECT_EQ(hx::FormatLevelSize(format, width, height), c.bytes) << label;

        ASSERT_EQ(RunPvr({"lzo", "out.pvr", "out.pvrlzo"}).exitCode, 0) << label;
        const std::vector<std::uint8_t> packed = ReadBytes("out.pvrlzo");
        hx::PvrLzoUnpacked unpacked;
        ASSERT_TRUE(hx::UnpackPvrLzo(packed.data(), packed.size(), unpacked)) << label;
        // The unpacked data is the whole PVR file with its header, not just the pixels.
        EXPECT_EQ(std::vector<std::uint8_t>(unpacked.m_Data, unpacked.m_Data + unpacked.m_Size), pvr)
            << label;
    }
}

TEST(PvrTool, HelpPrintsTheUsageAndSucceeds)
{
    const hx::test::ToolRun run = RunPvr({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("usage: pvrtool pvr"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

// Every bad argument and input ends with a message on standard error, a failing exit code and no
// file written.
TEST(PvrTool, BadArgumentsAndInputsFailWithAMessage)
{
    fs::remove_all("bad");
    fs::create_directories("bad/folder");
    // A 2 x 2 image of type 5 takes 2 * 2 * 4 = 16 bytes; the next two files miss that by one byte
    // either way, and both are refused.
    WriteBytes("bad/raw16", 16);
    WriteBytes("bad/raw15", 15);
    WriteBytes("bad/raw17", 17);
    // At 100 bytes this is longer than a header, so it fails for its contents; bad/raw15 covers
    // the file that is too short.
    WriteBytes("bad/notpvr", 100);
    ASSERT_EQ(RunPvr({"pvr", "2", "2", "5", "bad/raw16", "bad/good.pvr"}).exitCode, 0);
    {
        std::vector<std::uint8_t> cut = ReadBytes("bad/good.pvr");
        // Leaves 67 of 68 bytes: the header still claims 16 bytes of pixels while only 15 follow.
        cut.resize(cut.size() - 1);
        ASSERT_TRUE(hx::tools::WriteFile("bad/cut.pvr", cut));
    }
    // Some numbers are chosen to look valid once cut short: 4294967298 is 2^32 + 2 and would
    // become width 2 in 32 bits, and 261 is 256 + 5 and would become type 5 in one byte. " 2" and
    // "2x" catch a parser that skips blanks or stops at the first odd character.
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{}, 2, "usage:"},
        {{"pvr", "2", "2", "5", "bad/raw16"}, 2, "usage:"},
        {{"png", "bad/raw16", "bad/out"}, 2, "usage:"},
        {{"pvr", "abc", "2", "5", "bad/raw16", "bad/out"}, 2, "width and height"},
        {{"pvr", "2", "-4", "5", "bad/raw16", "bad/out"}, 2, "width and height"},
        {{"pvr", "0", "2", "5", "bad/raw16", "bad/out"}, 2, "width and height"},
        {{"pvr", "2x", "2", "5", "bad/raw16", "bad/out"}, 2, "width and height"},
        {{"pvr", " 2", "2", "5", "bad/raw16", "bad/out"}, 2, "width and height"},
        {{"pvr", "", "2", "5", "bad/raw16", "bad/out"}, 2, "width and height"},
        {{"pvr", "4294967298", "1", "5", "bad/raw16", "bad/out"}, 2, "width and height"},
        {{"pvr", "8193", "1", "5", "bad/raw16", "bad/out"}, 2, "width and height"},
        {{"pvr", "2", "2", "3", "bad/raw16", "bad/out"}, 2, "unknown pixel type \"3\""},
        {{"pvr", "2", "2", "261", "bad/raw16", "bad/out"}, 2, "unknown pixel type"},
        {{"pvr", "2", "2", "rgba", "bad/raw16", "bad/out"}, 2, "unknown pixel type"},
        {{"pvr", "2", "2", "5", "bad/raw15", "bad/out"},
         1,
         "holds 15 bytes; a 2 x 2 image of pixel type 5 needs 16"},
        {{"pvr", "2", "2", "5", "bad/raw17", "bad/out"}, 1, "holds 17 bytes"},
        {{"pvr", "2", "2", "5", "bad/missing", "bad/out"}, 1, "cannot read bad/missing"},
        {{"pvr", "2", "2", "5", "bad/folder", "bad/out"}, 1, "cannot read bad/folder"},
        {{"pvr", "2", "2", "5", "bad/raw16", "bad/no/such/out"}, 1, "cannot write bad/no/such/out"},
        {{"pvr", "2", "2", "5", "bad/raw16", "bad/folder"}, 1, "cannot write bad/folder"},
        {{"lzo", "bad/missing", "bad/out"}, 1, "cannot read bad/missing"},
        {{"lzo", "bad/notpvr", "bad/out"}, 1, "not a PVR file"},
        {{"lzo", "bad/raw15", "bad/out"}, 1, "shorter than a PVR header"},
        {{"lzo", "bad/cut.pvr", "bad/out"}, 1, "claims 16 bytes of data, the file holds 15"},
        {{"lzo", "bad/good.pvr", "bad/no/such/out"}, 1, "cannot write bad/no/such/out"},
    };
    for (const Case& c : cases)
    {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " '" + argument + "'";
        const hx::test::ToolRun run = RunPvr(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "\n" << run.err;
        EXPECT_FALSE(fs::exists("bad/out")) << shown;
    }
    // One row names this folder as its output; the failed write must not have removed or replaced
    // it.
    EXPECT_TRUE(fs::is_directory("bad/folder"));
}
