/*
 * Maps small files written to the working folder and checks the bytes seen through the view, the
 * inputs that yield no view, and that the mapped pages refuse writes. A view that was obtained is
 * handed back through UnmapFileView.
 */
#include "engine/platform/system/FileMapping.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace hx::platform;

TEST(FileMapping, MapsAWholeFileAndReleasesIt)
{
    // The length 14 counts the zero byte, which a plain literal would stop at.
    const std::string bytes("mapped \0 bytes", 14);
    std::ofstream("mapped.bin", std::ios::binary) << bytes;
    FileView view = MapFileReadOnly("mapped.bin");
    ASSERT_TRUE(view);
    ASSERT_EQ(view.size, bytes.size());
    EXPECT_EQ(std::memcmp(view.data, bytes.data(), bytes.size()), 0);
    UnmapFileView(view);
    // An empty view must be accepted too, so callers need not test before releasing.
    UnmapFileView(FileView{});
}

TEST(FileMapping, MissingEmptyAndFolderGiveNoView)
{
    // The temporary stream creates the file and closes it at once, leaving zero bytes.
    std::ofstream("empty.bin", std::ios::binary);
    fs::create_directories("a-folder");
    for (const char* path : {"empty.bin", "missing.bin", "a-folder"})
    {
        const FileView view = MapFileReadOnly(path);
        EXPECT_FALSE(view) << path;
        EXPECT_EQ(view.size, 0u) << path;
    }
}

TEST(FileMapping, BackslashPathsMapToo)
{
    fs::create_directories("sub");
    std::ofstream("sub/x.bin", std::ios::binary) << "x";
    FileView view = MapFileReadOnly("sub\\x.bin");
    ASSERT_TRUE(view);
    EXPECT_EQ(view.data[0], 'x');
    UnmapFileView(view);
}

TEST(FileMappingDeathTest, WritingThroughAViewFaults)
{
    std::ofstream("readonly.bin", std::ios::binary) << "abc";
    // The block runs in a child process. The empty pattern accepts whatever the child prints, so
    // the test rests on the child dying at the write.
    EXPECT_DEATH(
        {
            FileView view = MapFileReadOnly("readonly.bin");
            const_cast<unsigned char*>(view.data)[0] = 'z';
            std::fprintf(stderr, "wrote %c\n", view.data[0]);
        },
        "");
}
