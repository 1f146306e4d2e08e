/*
 * Runs the built bake tool as a separate process on small content folders and checks its exit
 * code, its two output streams and the files it leaves. Each test that needs content writes it
 * under a folder of its own in the working directory and clears it first, so leftovers from an
 * earlier run cannot change the result. Exit code 2 stands for a command line the tool cannot
 * accept, 1 for a bad folder, an unknown module or a failed bake, and 0 for success, even with
 * warnings.
 */
#include "tests/engine/graphics/BlockFont.h"
#include "tests/engine/misc/imagelib/ImageFixtures.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The arguments do not pass through a shell, so an empty string reaches the tool as a real, empty
// argument; two of the bad argument cases depend on that. A tool that dies of a signal gives -1,
// which matches none of the expected codes.
hx::test::ToolRun RunBake(const std::vector<std::string>& arguments)
{
    return hx::test::RunTool(HX_BAKE_TOOL, arguments);
}

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the tool, started later, reads a
    // complete file.
    std::ofstream(path, std::ios::binary) << text;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    // The length is passed explicitly because image bytes may include zeros, at which writing them
    // as a C string would stop.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string Shown(const std::vector<std::string>& arguments)
{
    std::string shown;
    // The quotes make an empty argument visible in a failure message, as ''.
    for (const std::string& argument : arguments)
        shown += " '" + argument + "'";
    return shown;
}

// A plain char pointer, so it must be wrapped in std::string before a literal is added to it; two
// pointers cannot be added.
const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A font texture, its resources and a description: what the fonts module needs to succeed.
void WriteFontSources(const fs::path& root, const std::string& fontsXml)
{
    WriteBytes(root / "fonts/block.png",
               hx::test::EncodePng(128, 64, std::vector<std::uint32_t>(128 * 64, 0xFFFFFFFFu), 6));
    Write(root / "fonts/block.xml", hx::test::BlockFontXml());
    // The id block_tex links the sources: the font descriptions in these tests name it as their
    // image, and it leads to the texture written above.
    Write(root / "properties/resources.xml",
          std::string(kDeclaration) +
              "<resources><surfaces><surface path=\"fonts\\block.png\"/></surfaces>"
              "<group id=\"g\"><image id=\"block_tex\" path=\"fonts\\block.png\"/></group></resources>\n");
    Write(root / "properties/fonts.xml", kDeclaration + fontsXml);
}
} // namespace

TEST(BakeTool, HelpPrintsTheUsageAndSucceeds)
{
    for (const char* option : {"--help", "-h"})
    {
        const hx::test::ToolRun run = RunBake({option});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_NE(run.out.find("usage: hx_bake <content folder>"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "") << option;
    }
}

// Progress goes to standard output, problems to standard error.
TEST(BakeTool, ProgressGoesToStandardOutputAndErrorsToStandardError)
{
    // The folder is named "mixed" so that its paths do not contain the word "strings", which is
    // searched for in the output below.
    fs::remove_all("mixed");
    Write("mixed/properties/sounds.xml",
          std::string(kDeclaration) + "<sounds><sound id=\"a\" file=\"a.ogg\"/></sounds>");
    // The text stops inside an open element, so this module fails while the sounds, named after
    // it, still bake. The exit code is 1 although one of the two succeeded.
    Write("mixed/properties/strings.xml", std::string(kDeclaration) + "<strings><string id=\"1\">cut");
    const hx::test::ToolRun run = RunBake({"mixed", "strings", "sounds"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("sounds: wrote "), std::string::npos) << run.out;
    // The failed module must leave no trace on standard output, not even a line saying that it
    // started.
    EXPECT_EQ(run.out.find("strings"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("strings: mixed/properties/strings.xml is not a complete XML document\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("strings: failed\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("wrote"), std::string::npos) << run.err;
}

// Every bad argument and input ends with a message on standard error and a failing exit code,
// never with an abort.
TEST(BakeTool, BadArgumentsAndInputsFailWithAMessage)
{
    fs::remove_all("bad");
    fs::create_directories("bad/content/properties");
    // A plain file stands where a folder is expected, once as the content folder and once as the
    // output folder.
    Write("bad/file.txt", "not a folder");
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{}, 2, "usage:"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--list", "strings"}, 2, "--list takes nothing after it"},
        {{"bad/content", "-x"}, 2, "unknown option -x"},
        {{"bad/content", "--out"}, 2, "--out needs a folder"},
        {{"bad/content", "--out", ""}, 2, "--out needs a folder"},
        {{"bad/content", "--out", "bad/a", "--out", "bad/b"}, 2, "--out given twice"},
        {{"bad/missing"}, 1, "bad/missing is not a content folder"},
        {{"bad/file.txt"}, 1, "bad/file.txt is not a content folder"},
        {{""}, 1, "is not a content folder"},
        {{"bad/content", "--out", "bad/file.txt"}, 1, "the output bad/file.txt is not a folder"},
        {{"bad/content", "nosuchmodule"}, 1, "unknown module \"nosuchmodule\""},
    };
    for (const Case& c : cases)
    {
        const hx::test::ToolRun run = RunBake(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << Shown(c.arguments) << "\n" << run.err;
        // The message only has to occur somewhere in the error stream, so the table can give just
        // the telling part of it.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << Shown(c.arguments) << "\n" << run.err;
    }
}

// A folder where a module's source file should be is a broken source, not a crash.
TEST(BakeTool, AFolderWhereASourceShouldBeFailsTheModule)
{
    // Pairs each module with the source file it reads, relative to the content folder. A module
    // whose source moves needs its entry changed here.
    const std::pair<const char*, const char*> cases[] = {
        {"strings", "properties/strings.xml"}, {"resources", "properties/resources.xml"},
        {"sounds", "properties/sounds.xml"},   {"fonts", "properties/fonts.xml"},
        {"clips", "properties/clips.xml"},     {"particles", "properties/particle.xml"},
        {"quest", "properties/quest.xml"},
    };
    for (const auto& [module, source] : cases)
    {
        fs::remove_all("folders");
        // Creates a folder with the source's own name, such as folders/properties/strings.xml, so
        // the path exists but cannot be read as a file.
        fs::create_directories(fs::path("folders") / source);
        const hx::test::ToolRun run = RunBake({"folders", module});
        EXPECT_EQ(run.exitCode, 1) << module << "\n" << run.err;
        EXPECT_NE(
            run.err.find(std::string(module) + ": cannot read folders/" + source + ": a folder, not a file"),
            std::string::npos)
            << module << "\n"
            << run.err;
        // Two lines are expected: the reason from the module itself, and the closing "failed" line
        // that names the module.
        EXPECT_NE(run.err.find(std::string(module) + ": failed"), std::string::npos) << module << "\n"
                                                                                     << run.err;
    }
}

// A font description named outside the content folder would put its cache outside the output
// folder: it is refused and nothing is written.
TEST(BakeTool, FontCachesNeverLandOutsideTheOutputFolder)
{
    fs::remove_all("fonts_out");
    // A valid description lies where the bad names lead, so the refusal is due to the path and not
    // to a missing file.
    Write("fonts_out/outside.xml", hx::test::BlockFontXml());
    const std::string absolute = (fs::current_path() / "fonts_out/outside.xml").string();
    // As written in fonts.xml, and as the declaration reader hands it on.
    const std::pair<std::string, std::string> names[] = {
        {"../outside.xml", "../outside.xml"},
        {"fonts/../../outside.xml", "fonts/../../outside.xml"},
        {"..\\outside.xml", "../outside.xml"},
        {absolute, absolute},
    };
    for (const auto& [name, shown] : names)
    {
        // Both folders go before each name, so a cache found afterwards was written by this pass.
        fs::remove_all("fonts_out/content");
        fs::remove_all("fonts_out/baked");
        WriteFontSources("fonts_out/content",
                         "<fonts><font id=\"a\" image=\"block_tex\" file=\"fonts/block.xml\"/>"
                         "<font id=\"b\" image=\"block_tex\" file=\"" +
                             name + "\"/></fonts>");
        // The resources are baked first, into the content folder itself, and must succeed, so that
        // the failure checked next belongs to the fonts.
        ASSERT_EQ(RunBake({"fonts_out/content", "resources"}).exitCode, 0) << name;
        const hx::test::ToolRun run = RunBake({"fonts_out/content", "--out", "fonts_out/baked", "fonts"});
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_NE(run.err.find("names the description \"" + shown + "\", which is absolute or climbs out"),
                  std::string::npos)
            << name << "\n"
            << run.err;
        // Going up one level from fonts_out/baked leads to fonts_out, so this is where the cache
        // of "../outside.xml" would land.
        EXPECT_FALSE(fs::exists("fonts_out/outside.xml.bindump")) << name;
        // The first font is in order, yet its cache must be absent too: one refused name keeps the
        // module from writing anything.
        EXPECT_FALSE(fs::exists("fonts_out/baked/fonts/block.xml.bindump")) << name;
    }
    // A path that wanders but stays inside is the same file.
    WriteFontSources("fonts_out/content",
                     "<fonts><font id=\"a\" image=\"block_tex\" file=\"fonts/../fonts/block.xml\"/></fonts>");
    // The content folder was not cleared after the loop, so the resources baked in its last pass
    // are still in place for this run.
    const hx::test::ToolRun run = RunBake({"fonts_out/content", "--out", "fonts_out/baked", "fonts"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The path fonts/../fonts/block.xml comes down to fonts/block.xml, and the cache is named
    // after that shorter form.
    EXPECT_TRUE(fs::exists("fonts_out/baked/fonts/block.xml.bindump"));
}

// Each baker warns about every name the engine will cut at its key's capacity: the file, the
// element and attribute with the whole value, and the capacity. The bake itself still succeeds.
TEST(BakeTool, EveryNameCutAtItsCapacityIsReported)
{
    fs::remove_all("cuts");
    // Each length is just over a limit: 90 bytes against 88, 60 against 56, and 117 plus the 4 of
    // ".ogg" makes 121 against 120.
    const std::string id90(90, 'i');
    const std::string text60(60, 't');
    const std::string path121 = std::string(117, 'p') + ".ogg";
    WriteFontSources("cuts", "<fonts><font id=\"" + id90 +
                                 "\" image=\"block_tex\" file=\"fonts/block.xml\"/></fonts>");
    // Replaces the resources file that WriteFontSources has just written. It keeps block_tex,
    // which the font needs, and adds an image with a long id.
    Write("cuts/properties/resources.xml",
          std::string(kDeclaration) +
              "<resources><surfaces><surface path=\"fonts\\block.png\"/></surfaces>"
              "<group id=\"g\"><image id=\"block_tex\" path=\"fonts\\block.png\"/>"
              "<image id=\"" +
              id90 + "\" path=\"fonts\\block.png\"/></group></resources>\n");
    // The id is a 1 and 89 zeros, which gives a string id of 90 bytes made of digits alone.
    Write("cuts/properties/strings.xml", std::string(kDeclaration) + "<strings><string id=\"1" +
                                             std::string(89, '0') + "\">x</string></strings>");
    // Two attributes of one element are too long for different limits, so each must get a warning
    // of its own.
    Write("cuts/properties/sounds.xml", std::string(kDeclaration) + "<sounds><sound id=\"ok\" file=\"" +
                                            path121 + "\" group_template=\"" + id90 + "\"/></sounds>");
    Write("cuts/clips/door.xml", std::string(kDeclaration) + "<Clip id=\"" + id90 +
                                     "\"><text id=\"t\" tx=\"" + text60 + "\" vis=\"true\"/></Clip>");
    Write("cuts/properties/particle.xml",
          std::string(kDeclaration) + "<p><particle id=\"smoke\" tex_id=\"" + id90 + "\"/></p>");

    // Without module names all modules run. No quest source was written, and the run must succeed
    // all the same.
    const hx::test::ToolRun run = RunBake({"cuts"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string expected[] = {
        "strings: warning: cuts/properties/strings.xml: string id=\"1" + std::string(89, '0') +
            "\" is cut at capacity 88 (90 bytes)",
        "resources: warning: cuts/properties/resources.xml: image id=\"" + id90 +
            "\" is cut at capacity 88 (90 bytes)",
        "sounds: warning: cuts/properties/sounds.xml: sound file=\"" + path121 +
            "\" is cut at capacity 120 (121 bytes)",
        "sounds: warning: cuts/properties/sounds.xml: sound group_template=\"" + id90 +
            "\" is cut at capacity 88 (90 bytes)",
        "fonts: warning: cuts/properties/fonts.xml: font id=\"" + id90 +
            "\" is cut at capacity 88 (90 bytes)",
        "clips: warning: cuts/clips/door.xml: Clip id=\"" + id90 + "\" is cut at capacity 88 (90 bytes)",
        "clips: warning: cuts/clips/door.xml: text tx=\"" + text60 + "\" is cut at capacity 56 (60 bytes)",
        "particles: warning: cuts/properties/particle.xml: particle tex_id=\"" + id90 +
            "\" is cut at capacity 88 (90 bytes)",
    };
    // The line break is part of the search, so a warning with more text after the expected end
    // does not match.
    for (const std::string& line : expected)
        EXPECT_NE(run.err.find(line + "\n"), std::string::npos) << line << "\n" << run.err;
    // Names that fit say nothing: exactly the lines above.
    std::size_t lines = 0;
    // The expected lines have all been found above, so an equal count of line breaks, 8 here,
    // leaves no room for an extra warning.
    for (char c : run.err)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, std::size(expected)) << run.err;
    EXPECT_NE(run.out.find("fonts: wrote "), std::string::npos) << run.out;
}
