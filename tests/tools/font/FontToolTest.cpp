/*
 * Runs the font tool as a separate program and checks what a caller sees of it: the exit code,
 * both output streams and the files left behind. RunFont passes an argument list to the shared
 * runner, and the failing cases look for a part of the message, not the whole text. Output paths
 * are relative, so the tool has to run in the test's own working folder, and the folders used
 * there are emptied before the first run.
 */
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The tests need this font installed at this path, and they lean on its coverage: it has glyphs
// for A and b but none for U+4E2D.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

hx::test::ToolRun RunFont(const std::vector<std::string>& arguments)
{
    return hx::test::RunTool(HX_FONT_TOOL, arguments);
}
} // namespace

// Characters the font lacks are named on standard error; the rest is baked and the run succeeds.
TEST(FontTool, ListsTheCharactersItCouldNotBake)
{
    fs::remove_all("out");
    fs::create_directories("out");
    // Four characters go in: A, b, U+4E2D (three bytes) and U+1F600 (four bytes). The last two
    // drop out for different reasons, each with its own message, which leaves the 2 glyphs
    // expected below.
    const hx::test::ToolRun run = RunFont({kDejaVu, "16", "out/body", "Ab\xE4\xB8\xAD\xF0\x9F\x98\x80"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("out/body.png: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", 2 glyphs,"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("1 characters not baked (the font has no glyph for them): U+4E2D '\xE4\xB8\xAD'"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("1 characters not baked (outside U+0000..U+FFFF): U+1F600"), std::string::npos)
        << run.err;
    EXPECT_TRUE(fs::is_regular_file("out/body.png"));
    EXPECT_TRUE(fs::is_regular_file("out/body.xml"));

    // With no characters given the tool uses a set of its own; the empty error stream shows that
    // nothing in it was left out.
    const hx::test::ToolRun plain = RunFont({kDejaVu, "12", "out/small"});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
}

TEST(FontTool, HelpPrintsTheUsageAndSucceeds)
{
    const hx::test::ToolRun run = RunFont({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("usage: hx_font"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

// Every bad argument and input ends with a message on standard error, a failing exit code and no
// image written.
TEST(FontTool, BadArgumentsAndInputsFailWithAMessage)
{
    fs::remove_all("bad");
    fs::create_directories("bad/folder");
    // Exit code 2 stands for arguments refused as written, 1 for well-formed ones that could not
    // be carried out. The UTF-8 rows are an empty text, a lead byte without its follower, an
    // overlong form and a surrogate.
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{}, 2, "usage:"},
        {{kDejaVu, "16"}, 2, "usage:"},
        {{kDejaVu, "16", "bad/out", "A", "B"}, 2, "usage:"},
        {{kDejaVu, "abc", "bad/out"}, 2, "pixel size"},
        {{kDejaVu, "-4", "bad/out"}, 2, "pixel size"},
        {{kDejaVu, "0", "bad/out"}, 2, "pixel size"},
        {{kDejaVu, "3", "bad/out"}, 2, "pixel size"},
        {{kDejaVu, "256", "bad/out"}, 2, "pixel size"},
        {{kDejaVu, "16px", "bad/out"}, 2, "pixel size"},
        {{kDejaVu, "99999999999999", "bad/out"}, 2, "pixel size"},
        {{kDejaVu, "16", ""}, 2, "names no file"},
        {{kDejaVu, "16", "bad/"}, 2, "names no file"},
        {{kDejaVu, "16", "bad/out", ""}, 2, "UTF-8"},
        {{kDejaVu, "16", "bad/out", "A\xC3"}, 2, "UTF-8"},
        {{kDejaVu, "16", "bad/out", "\xC0\xAF"}, 2, "UTF-8"},
        {{kDejaVu, "16", "bad/out", "\xED\xA0\x80"}, 2, "UTF-8"},
        {{kDejaVu, "16", "bad/out", "\xF0\x9F\x98\x80"}, 1, "no character within U+0000..U+FFFF"},
        {{kDejaVu, "16", "bad/out", "\xE4\xB8\xAD"}, 1, "none of the characters asked for"},
        {{"bad/missing.ttf", "16", "bad/out"}, 1, "cannot read font bad/missing.ttf"},
        {{"bad/folder", "16", "bad/out"}, 1, "cannot read font bad/folder"},
        {{kDejaVu, "16", "bad/no/such/out"}, 1, "cannot create bad/no/such/out.png"},
    };
    for (const Case& c : cases)
    {
        // Each argument is quoted so that an empty one still shows in a failure message.
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " '" + argument + "'";
        const hx::test::ToolRun run = RunFont(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "\n" << run.err;
        EXPECT_FALSE(fs::exists("bad/out.png")) << shown;
    }
}
