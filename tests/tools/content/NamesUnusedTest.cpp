// hx_names --unused on a copy of the game's own code: the code as it stands loads every name its
// table lists, and a load taken out of the code leaves its names reported, whether the code wrote
// the name, counted a family from its first name or put names together from a prefix.

#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;

const fs::path kSource = HX_SOURCE_DIR;

class NamesUnused : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all("code");
        fs::create_directories("code");
        for (const char* folder : {"engine", "game", "qe"})
            fs::copy(kSource / folder, fs::path("code") / folder, fs::copy_options::recursive);
    }
    static hx::test::ToolRun Unused() { return hx::test::RunTool(HX_NAMES_TOOL, {"--unused", "code"}); }
    // The file with the text taken out, as an edit that drops a load does.
    static void Drop(const fs::path& file, const std::string& text)
    {
        const fs::path path = fs::path("code") / file;
        std::ifstream in(path, std::ios::binary);
        std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::size_t at = code.find(text);
        ASSERT_NE(at, std::string::npos) << file << " holds no " << text;
        code.erase(at, text.size());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << code;
    }
};

TEST_F(NamesUnused, TheCodeLoadsEveryNameItsTableLists)
{
    const hx::test::ToolRun run = Unused();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

// Each load taken out at once, in one copy of the code: each leaves its own names reported.
TEST_F(NamesUnused, ALoadTakenOutOfTheCodeLeavesItsNamesReported)
{
    struct Case
    {
        const char* what;
        const char* file;
        const char* text;   // taken out of the file
        const char* report; // a name then reported
    };
    const Case cases[] = {
        {"a picture's name written in the code", "engine/core/CursorManager.cpp", "\"gui_cursors_text\"",
         "the image \"gui_cursors_text\""},
        {"a text's id written in the code", "game/interface/Notepad.cpp",
         "constexpr names::StringId kFirstTipId = 896;", "the string \"896\""},
        {"a family counted from its first name", "game/interface/Notepad.cpp",
         "constexpr names::Family<names::Kind::Image> kPageImages{\"gui_gui_velmoria_notepad_stranicy_1-2\",",
         "the image \"gui_gui_velmoria_notepad_stranicy_5-6\""},
        {"a family of texts counted from a constant id", "game/hog/MG_Hedgehog.h",
         "static constexpr std::int32_t kTextBase = 1052;", "the string \"1057\""},
        {"names put together from a prefix", "game/interface/MapPages.cpp", "names::Find<names::Kind::Image>",
         "the image \"gui_gui_velmoria_maps_realnost_icons_locations_14\""},
    };
    for (const Case& c : cases)
        Drop(c.file, c.text);
    const hx::test::ToolRun run = Unused();
    EXPECT_EQ(run.exitCode, 1);
    for (const Case& c : cases)
        EXPECT_NE(run.err.find(std::string(c.report) + " ("), std::string::npos)
            << c.what << " is not reported:\n"
            << run.err;
    EXPECT_EQ(run.err.find("gui_cursors_pointer\""), std::string::npos)
        << "a name still loaded is not reported";
}
} // namespace
