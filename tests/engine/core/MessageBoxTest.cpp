/*
 * Checks that a message box goes two ways: into the log file, flushed at once, and to the platform
 * dialog layer. That layer runs headless here and records each box, so the tests take the records
 * and compare caption and text. The log has to be open before a box is shown, since the text is
 * also read back from its file. Long messages are cut, and silent mode stops the dialog but not
 * the log line.
 */
#include "engine/core/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/dialog/Dialog.h"

namespace hx
{
namespace
{
class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = std::filesystem::current_path() / "log.hxlog";
        const std::string p = m_Path.string();
        ASSERT_TRUE(CLog::Instance().Open(WString(p.begin(), p.end())));
        // Throws away boxes recorded by earlier tests, so that a count of 1 means this test's own
        // box.
        platform::TakeShownDialogs();
        SetMessageBoxSilent(false);
    }
    void TearDown() override
    {
        // The silent switch outlives the test object, so it is put back even when a test stops
        // halfway.
        SetMessageBoxSilent(false);
        CLog::Instance().Close();
    }
    std::string Read() const
    {
        std::ifstream in(m_Path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path m_Path;
};

TEST_F(MessageBoxTest, LoggedFlushedAndShownWithoutBlocking)
{
    ASSERT_TRUE(platform::IsDialogHeadless()) << "the test driver is offscreen";
    ShowMessageBox("Error", "file %s not found (%d)", "clips.xml", 3);
    // No Flush here: the box path flushes itself, so the line survives a crash that follows.
    EXPECT_NE(Read().find("[message][1]: caption: Error\nmessage: file clips.xml not found (3)\n"),
              std::string::npos)
        << Read();
    const auto shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].text, "file clips.xml not found (3)");
    EXPECT_FALSE(shown[0].displayed);
}

TEST_F(MessageBoxTest, LongMessageIsCutTo2047Characters)
{
    const std::string longText(5000, 'm');
    // The cut text is what both the dialog and the log get: 2047 of the 5000 characters, with the
    // newline directly after them in the file.
    ShowMessageBox("Error", "%s", longText.c_str());
    const auto shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, std::string(2047, 'm'));
    EXPECT_NE(Read().find("message: " + std::string(2047, 'm') + "\n"), std::string::npos);
}

TEST_F(MessageBoxTest, CutNeverSplitsACharacter)
{
    // 2046 ASCII bytes then a two-byte character: the cut at 2047 would leave half of it.
    const std::string text = std::string(2046, 'a') + "\xC3\xA9" + "tail";
    // The accented character takes bytes 2047 and 2048, so the text ends before it, at 2046, one
    // byte short of the limit.
    ShowMessageBox("Error", "%s", text.c_str());
    const auto shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, std::string(2046, 'a'));
}

TEST_F(MessageBoxTest, SilentStillLogsButShowsNothing)
{
    SetMessageBoxSilent(true);
    EXPECT_TRUE(IsMessageBoxSilent());
    // This call takes no caption and the log shows "Message" in its place. The line can be read
    // without a Flush, so silent mode flushes too.
    ShowMessageText("quiet please");
    EXPECT_TRUE(platform::TakeShownDialogs().empty());
    EXPECT_NE(Read().find("caption: Message\nmessage: quiet please\n"), std::string::npos) << Read();
}
} // namespace
} // namespace hx
