/*
 * Helpers that turn name and text pairs into pack images or files on disk, and a fixture that
 * gives a test its own working folder and log. WritePack goes through BuildPack and WriteBytes,
 * while BuildPack alone serves tests that stay in memory. The fixture changes the process-wide
 * current folder and the CLog singleton, so its tests cannot run side by side in one process.
 */
#pragma once

#include "engine/core/Log.h"
#include "tools/pack/PackWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace hx::test
{
using PackFiles = std::vector<std::pair<std::string, std::string>>;

inline std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A refused file fails the test but does not stop it, because a fatal assertion cannot be used in
// a function that returns a value.
inline std::vector<unsigned char> BuildPack(const PackFiles& files)
{
    tools::CPackWriter writer;
    for (const auto& [name, text] : files)
        EXPECT_TRUE(writer.AddFile(name, Bytes(text))) << writer.GetError();
    return writer.Build();
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WritePack(const std::filesystem::path& path, const PackFiles& files)
{
    WriteBytes(path, BuildPack(files));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    WriteBytes(path, Bytes(text));
}

// Each test runs in a fresh working folder of its own, with the log written into it.
class PackFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = std::filesystem::current_path();
        m_Folder = m_Previous /
                   ("case-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since TearDown did not get to
        // remove it.
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        std::filesystem::current_path(m_Folder);
        const std::string log = (m_Folder / "log.hxlog").string();
        ASSERT_TRUE(CLog::Instance().Open(WString(log.begin(), log.end())));
    }
    void TearDown() override
    {
        // The log is closed and the folder left before the removal, because some platforms refuse
        // to delete an open file or the current folder.
        CLog::Instance().Close();
        std::filesystem::current_path(m_Previous);
        std::filesystem::remove_all(m_Folder);
    }
    std::string LogText() const
    {
        // The file is read through a second stream, which sees only what the log has already
        // written out.
        CLog::Instance().Flush();
        std::ifstream in(m_Folder / "log.hxlog");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_Previous;
    std::filesystem::path m_Folder;
};
} // namespace hx::test
