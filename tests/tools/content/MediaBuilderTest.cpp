// Descriptions written by the test, made by the real builder, read back by the engine's decoders.
#include "tools/content/MediaBuilder.h"
#include "tools/content/ContentAssembly.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"
#include "engine/misc/imagelib/PNGDecoder.h"
#include "engine/sound/OggVorbisStream.h"
#include "engine/video/TheoraStream.h"
#include "engine/video/WebMDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hx::tools
{
namespace
{
namespace fs = std::filesystem;

// Reads the whole file as raw bytes. Binary mode keeps PNG and Ogg data free of newline
// translation, and std::string serves as a plain byte buffer. A file that cannot be opened gives
// an empty string instead of an error, so the caller's next check has to catch it.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, because an ofstream creates a file but never its folder. Tests
// may therefore delete the whole case folder and still write into it. The stream is a temporary,
// so the text is flushed and closed before the function returns and the next reader sees all of
// it.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Wraps elements in a media root whose pack is "game". An output that names no pack of its own
// lands under case/stage/game, while pack="" sends it to case/loose. The body is pasted in
// unescaped, so it must be well-formed XML itself.
std::string Media(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<media pack=\"game\" group=\"g\">" + body + "</media>\n";
}

// The font caches of Cairo's text are given back at the end, as the tool does.
class FontCaches : public testing::Environment
{
public:
    void TearDown() override { ReleaseDrawingCaches(); }
};
// GoogleTest takes ownership of the environment and deletes it, so there is no delete here. The
// constant exists only to make the registration run during static initialisation, before the tests
// start.
const testing::Environment* const kFontCaches = testing::AddGlobalTestEnvironment(new FontCaches);

// Each test works in a folder named "case" under the current directory, which is emptied before
// the test and left behind after it. Two processes running these tests from the same directory
// would delete each other's files.
class MediaBuilderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Removing a folder that is not there is no error, so the first run needs no special case.
        // Without this step, files left by an earlier test could satisfy the existence checks of
        // the next.
        fs::remove_all("case");
        fs::create_directories("case");
    }
    // Every output place lies under the case folder, and the loose and staged roots are kept
    // apart, so a test can tell from a file's location which way it was routed.
    MediaBuildOptions Options() const
    {
        MediaBuildOptions options;
        options.looseRoot = "case/loose";
        options.stageRoot = "case/stage";
        options.fragmentPath = "case/fragment.res";
        options.fontTool = HX_FONT_TOOL;
        options.fontFolder = "/usr/share/fonts/truetype/dejavu";
        return options;
    }
    // Writes the description, builds it with a new builder and returns the builder's verdict.
    // Problems never carry over from one call to the next, but files already under the case folder
    // do, so a test that builds twice must remove whatever it wants to see absent.
    bool Build(const std::string& description, std::vector<std::string>* problems = nullptr)
    {
        // The description always goes to this one path, which is why the expected problem texts
        // can spell it out.
        WriteText("case/description.xml", description);
        CMediaBuilder builder(Options());
        const bool ok = builder.Build("case/description.xml");
        // The caller's list is replaced, not appended to.
        if (problems != nullptr)
            *problems = builder.GetProblems();
        return ok;
    }
    // Reads the file and decodes it while the local byte string is still alive. The cast is needed
    // because the decoder takes unsigned bytes.
    static bool Decode(const fs::path& path, ImageBuffer& image)
    {
        const std::string bytes = ReadText(path);
        misc::imagelib::CPNGDecoder decoder;
        return decoder.Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image);
    }
    // Texels are stored row by row without padding, each a 32-bit value with alpha in the top
    // byte, then red, green and blue. In a picture 40 wide, texel (30, 10) is at index 10 * 40 +
    // 30 = 430. Nothing checks the bounds, so the coordinates must lie inside the picture.
    static std::uint32_t At(const ImageBuffer& image, std::uint32_t x, std::uint32_t y)
    {
        return image.m_Pixels[y * image.m_Width + x];
    }
};

// Frames lie side by side; shapes outside a frame are drawn in every frame, a frame's own after
// them, and a define takes the attributes of its use as parameters.
TEST_F(MediaBuilderTest, PicturesAreDrawnFrameByFrameAndDeclaredPartByPart)
{
    ASSERT_TRUE(Build(Media(R"(<define id="dot"><ellipse cx="10" cy="10" r="6" fill="${c}"/></define>
      <image id="lamp" path="gui/lamp.png" w="20" h="20" anim_type="loop" frame_delay="100">
        <rect x="0" y="0" w="20" h="4" fill="#0000ff"/>
        <frame><use ref="dot" c="#ff0000"/></frame><frame><use ref="dot" c="#00ff0080"/></frame>
      </image>
      <image id="logo" path="branch/logo.png" w="8" h="6" pack=""><rect x="0" y="0" w="8" h="6" fill="#102030"/></image>)")));
    ImageBuffer lamp;
    ASSERT_TRUE(Decode("case/stage/game/gui/lamp.png", lamp));
    // Two frames of 20 by 20 make one strip 40 wide, so x 0 to 19 belongs to the first frame and x
    // 20 to 39 to the second.
    ASSERT_EQ(lamp.m_Width, 40u);
    ASSERT_EQ(lamp.m_Height, 20u);
    EXPECT_EQ(At(lamp, 10, 10), 0xFFFF0000u);
    // The second frame's fill is written red, green, blue, alpha: #00ff0080 is green with alpha
    // 0x80. The texel should read 0x8000FF00; had the colour been multiplied by its alpha, green
    // would come out near 0x80 instead of 0xFF.
    EXPECT_EQ(At(lamp, 30, 10) >> 24, 0x80u) << "alpha is kept straight";
    EXPECT_EQ(At(lamp, 30, 10) & 0x00FFFFFFu, 0x0000FF00u);
    // Row 1 is inside the blue bar, which covers rows 0 to 3. The dot, of radius 6 about (10, 10),
    // starts only at row 4, so the two never overlap.
    EXPECT_EQ(At(lamp, 2, 1), 0xFF0000FFu);
    // Column 22 is column 2 of the second frame, the same spot as in the check before.
    EXPECT_EQ(At(lamp, 22, 1), 0xFF0000FFu) << "shapes outside a frame are in every frame";
    EXPECT_EQ(At(lamp, 1, 18), 0x00000000u) << "undrawn texels are transparent";
    ImageBuffer logo;
    ASSERT_TRUE(Decode("case/loose/branch/logo.png", logo)) << "pack=\"\" writes a loose file";
    EXPECT_EQ(At(logo, 4, 3), 0xFF102030u);

    // The declarations give every frame as a part, so the table needs no picture to size it.
    std::vector<std::string> problems;
    // The merge is run on the fragment the build has just written, so these checks cover both
    // steps: what the builder declares and what survives into the resource table.
    ASSERT_TRUE(MergeResources({"case/fragment.res"}, "case/resources.xml", problems));
    core::CSettingsGroup root;
    const std::string xml = ReadText("case/resources.xml");
    ASSERT_TRUE(CSettings::LoadXmlBuffer(root, xml.data(), xml.size(), "resources.xml"));
    // The loaded root is a holder, and the document's own top element is its first child.
    const core::CSettingsGroup& resources = root.GetFirstChild();
    const core::CSettingsGroup& surface = resources.FindChild("surfaces").GetFirstChild();
    EXPECT_EQ(surface.GetAttribute("path"), "gui/lamp.png");
    // The surface is as wide as the whole strip, 40, not as one frame.
    EXPECT_EQ(surface.GetAttributeInt("width"), 40);
    const core::CSettingsGroup& image = resources.FindChildByAttribute("image", "id", "lamp", true);
    EXPECT_EQ(image.GetAttribute("anim_type"), "loop");
    EXPECT_EQ(image.GetAttribute("cols"), "2");
    EXPECT_EQ(image.CountChildren("part"), 2);
    // The second part starts at x 20, the left edge of the second frame in the strip.
    EXPECT_EQ(image.GetFirstChild().GetNextSibling()->GetAttributeInt("rect_x"), 20);

    // A shape of any size draws as one of the largest the painter takes: a radius of 1e30 once
    // kept Cairo splitting its arc for minutes.
    ASSERT_TRUE(Build(Media(R"(<image id="huge" path="huge.png" w="8" h="8">
      <ellipse cx="4" cy="4" r="1e30" fill="#ff8000"/><arc cx="4" cy="4" r="1e30" from="0" to="1e30" stroke="#000000"/>
      <rect x="-1e30" y="0" w="1e31" h="1e31" r="1e30" fill="#00ff00"/></image>)")));
}

TEST_F(MediaBuilderTest, SoundsAreVorbisOfTheDescribedLengthAndPitch)
{
    ASSERT_TRUE(Build(Media(R"(<sound path="sounds/a.ogg" seconds="1" rate="22050">
      <tone freq="441" length="1" volume="0.5" attack="0" release="0"/></sound>
      <sound path="sounds/tune.ogg" seconds="0.6"><melody notes="A4 - A5:2" beat="0.15" volume="0.4"/></sound>)")));
    const std::string bytes = ReadText("case/stage/game/sounds/a.ogg");
    sound::COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(stream.GetSampleRate(), 22050);
    EXPECT_EQ(stream.GetChannels(), 1);
    std::vector<std::int16_t> samples;
    // Read counts in bytes while the buffer holds 16-bit samples, so 4096 samples are asked for as
    // 8192 bytes and the count returned is halved before appending. The loop ends when a read
    // gives zero.
    std::vector<std::int16_t> chunk(4096);
    while (std::size_t read = stream.Read(chunk.data(), chunk.size() * 2))
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(read / 2));
    // One second at 22050 Hz is 22050 samples. The margin of 200 allows about 9 milliseconds
    // either way.
    EXPECT_NEAR(double(samples.size()), 22050.0, 200.0);
    int crossings = 0;
    // The pitch is measured by counting sign changes between neighbouring samples. The window from
    // 1000 to 21000 stays away from both ends of the sound, where the codec's edges could add or
    // hide crossings.
    for (std::size_t i = 1000; i + 1 < 21000; ++i)
        crossings += (samples[i] < 0) != (samples[i + 1] < 0);
    // 441 Hz over 20000 samples at 22050 Hz: two crossings a cycle.
    EXPECT_NEAR(crossings, 2 * 441 * 20000 / 22050, 6);
    EXPECT_TRUE(fs::file_size("case/stage/game/sounds/tune.ogg") > 0);

    // A voice that starts or lasts past any sound is cut to this one's end, not cast out of range.
    ASSERT_TRUE(Build(Media(R"(<sound path="sounds/far.ogg" seconds="0.2" rate="8000">
      <noise start="1e60" length="1"/><tone freq="440" start="0" length="1e60"/></sound>)")));
    EXPECT_TRUE(fs::file_size("case/stage/game/sounds/far.ogg") > 0);
}

// A translucent film is one drawing: its colour goes to the colour file, its coverage to the
// alpha file as luma (16 transparent, 235 opaque); "a~b" values run from the first frame to the last.
TEST_F(MediaBuilderTest, FilmsCarryTheirColourAndAlphaInPartnerFiles)
{
    ASSERT_TRUE(Build(Media(
        R"(<video path="video/dot.webm" alpha_path="video/dot_alpha.webm" w="64" h="48" fps="10" frames="10">
        <rect x="0~48" y="16" w="16" h="16" fill="#ffffff"/></video>
      <video path="video/dot.ogv" alpha_path="video/dot_alpha.ogv" w="64" h="48" fps="10" frames="10" background="#000000ff">
        <rect x="0" y="0" w="32" h="48" fill="#ffffff"/></video>)")));
    graphics::CWebMDecoder colour, alpha;
    ASSERT_TRUE(colour.Open("case/stage/game/video/dot.webm"));
    ASSERT_TRUE(alpha.Open("case/stage/game/video/dot_alpha.webm"));
    EXPECT_EQ(colour.GetWidth(), 64);
    EXPECT_EQ(colour.GetHeight(), 48);
    // Ten frames at 10 frames a second last 1000 milliseconds.
    EXPECT_EQ(colour.GetDuration(), 1000);
    // Both decoders are placed at the start before a frame is asked for, so the pictures compared
    // come from the same moment.
    colour.Seek(0);
    alpha.Seek(0);
    ASSERT_NE(alpha.GetFrame(), nullptr);
    const vpx_image_t* a = alpha.GetFrame();
    // Plane 0 of a vpx image is luma. A row may be longer in memory than the picture is wide, so
    // rows are stepped by the stride and not by the width.
    auto lumaAt = [](const vpx_image_t* image, int x, int y)
    { return int(image->planes[0][y * image->stride[0] + x]); };
    // In the first frame the square covers x 0 to 15 and y 16 to 31, so (8, 24) is near its centre
    // and (56, 24) is well outside. Points away from the edges and a margin of 12 keep the blur of
    // lossy coding from mattering.
    EXPECT_NEAR(lumaAt(a, 8, 24), 235, 12) << "the square starts at the left";
    EXPECT_NEAR(lumaAt(a, 56, 24), 16, 12);
    ASSERT_NE(colour.GetFrame(), nullptr);
    // White is also luma 235, so the colour file holds the same value here as full coverage does
    // in the alpha file.
    EXPECT_NEAR(lumaAt(colour.GetFrame(), 8, 24), 235, 12);
    // At 10 frames a second the last frame covers 900 to 1000 milliseconds, so 950 falls in its
    // middle. By then x has reached 48, the square covers 48 to 63, and the two sampled points
    // have swapped roles.
    alpha.Seek(950);
    ASSERT_NE(alpha.GetFrame(), nullptr);
    EXPECT_NEAR(lumaAt(alpha.GetFrame(), 56, 24), 235, 12) << "and ends at the right";
    EXPECT_NEAR(lumaAt(alpha.GetFrame(), 8, 24), 16, 12);

    graphics::CTheoraStream theora, theoraAlpha;
    ASSERT_TRUE(theora.Open("case/stage/game/video/dot.ogv"));
    ASSERT_TRUE(theoraAlpha.Open("case/stage/game/video/dot_alpha.ogv"));
    EXPECT_EQ(theora.GetPictureWidth(), 64);
    EXPECT_EQ(theora.MeasureDuration(), 1000u);
    int frames = 0;
    // Decoding to the end counts the frames really in the file, independently of the duration
    // reported above. After the tenth frame the decoded time is that frame's end, 1000
    // milliseconds.
    while (theora.DecodeNext())
        ++frames;
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(theora.GetDecodedTime(), 1000u);
}

TEST_F(MediaBuilderTest, FontsAreBakedThroughTheFontToolAndDeclared)
{
    ASSERT_TRUE(Build(Media(
        R"(<font ttf="DejaVuSans.ttf" size="14" base="fonts/small" image_id="fonts_small" pack="" chars="AB"/>)")));
    // The base "fonts/small" has no extension; the description and the picture are written beside
    // each other as small.xml and small.png.
    const std::string description = ReadText("case/loose/fonts/small.xml");
    EXPECT_NE(description.find("<Font"), std::string::npos);
    EXPECT_NE(description.find("Code=\"A\""), std::string::npos);
    EXPECT_EQ(description.find("Code=\"C\""), std::string::npos) << "only the characters asked for";
    ImageBuffer sheet;
    ASSERT_TRUE(Decode("case/loose/fonts/small.png", sheet));
    const std::string fragment = ReadText("case/fragment.res");
    EXPECT_NE(fragment.find("id=\"fonts_small\" path=\"fonts/small.png\""), std::string::npos);
    // The sheet's size is chosen during baking, so the declared width is compared with the decoded
    // picture and not with a fixed number.
    EXPECT_NE(fragment.find("width=\"" + std::to_string(sheet.m_Width) + "\""), std::string::npos);
}

// Each fault is named with the description and the picture, all of them in one run, and nothing is
// declared: the fragment is missing, so the build stops before the pack.
TEST_F(MediaBuilderTest, BadDescriptionsFailNamingWhatIsWrong)
{
    // The expected texts are pieces that must each appear somewhere in the joined problems. A case
    // with several faults lists one piece for each.
    struct Case
    {
        const char* name;
        std::string description;
        std::vector<std::string> expected;
    };
    // Some values are picked to sit just past a rule. A scale of 60000 is within the bound of
    // 65536 alone, but nested twice it multiplies to 3.6 billion, so the bound must apply to the
    // product. The values near 1e60 fit a double but no int, so they must be refused before
    // conversion. The last case skips Media(), because its text must stay an unfinished document.
    const Case cases[] = {
        {"bad colour",
         Media(R"(<image id="a" path="a.png" w="4" h="4"><rect w="4" h="4" fill="red"/></image>)"),
         {"image \"a\": rect fill: \"red\" is not a colour"}},
        {"unknown shape",
         Media(R"(<image id="b" path="b.png" w="4" h="4"><star/></image>)"),
         {"image \"b\": unknown shape <star>"}},
        {"no define",
         Media(R"(<image id="c" path="c.png" w="4" h="4"><use ref="nothing"/></image>)"),
         {"image \"c\": use: no define \"nothing\""}},
        {"bad number",
         Media(R"(<image id="d" path="d.png" w="4" h="4"><rect w="four" h="4" fill="#ffffff"/></image>)"),
         {"image \"d\": rect w: \"four\" is not a number"}},
        {"missing parameter",
         Media(R"(<image id="e" path="e.png" w="4" h="4"><text text="${label}"/></image>)"),
         {"image \"e\": no parameter \"label\""}},
        {"huge picture",
         Media(R"(<image id="f" path="f.png" w="5000" h="4"/>)"),
         {"image \"f\": size 5000x4"}},
        {"self use",
         Media(
             R"(<define id="loop"><use ref="loop"/></define><image id="g" path="g.png" w="4" h="4"><use ref="loop"/></image>)"),
         {"defines nest deeper than 16"}},
        {"bad note",
         Media(R"(<sound path="s.ogg" seconds="1"><melody notes="H9"/></sound>)"),
         {"melody: \"H9\" is not a note"}},
        {"odd film",
         Media(R"(<video path="v.webm" w="63" h="48"/>)"),
         {"video \"v.webm\": needs a path, an even size"}},
        {"rate past an int",
         Media(R"(<sound path="s.ogg" seconds="1" rate="1e60"/>)"),
         {"needs a path, seconds in 0..600 and a rate"}},
        {"size past an int",
         Media(R"(<image id="j" path="j.png" w="1e60" h="4"/>)"),
         {"image \"j\": size"}},
        {"film size past an int",
         Media(R"(<video path="w.webm" w="-1e60" h="48" fps="1e60"/>)"),
         {"video \"w.webm\": needs a path, an even size"}},
        {"groups scaled past the bound",
         Media(R"(<image id="k" path="k.png" w="4" h="4"><g scale="60000"><g scale="60000"><rect w="1" h="1"/></g></g></image>)"),
         {"image \"k\": g: scaled past 65536 times"}},
        {"unknown element", Media(R"(<picture/>)"), {"<picture>: unknown element"}},
        {"two faults",
         Media(
             R"(<image id="h" path="h.png" w="4" h="4"><star/></image><image id="i" path="i.png" w="4" h="4"><moon/></image>)"),
         {"image \"h\"", "image \"i\""}},
        {"not XML", "<media><image", {"not a complete XML document"}},
    };
    for (const Case& c : cases)
    {
        // Clears any fragment from an earlier case, so that its absence after the build says
        // something about this case. Removing a missing file is no error.
        fs::remove("case/fragment.res");
        std::vector<std::string> problems;
        EXPECT_FALSE(Build(c.description, &problems)) << c.name;
        std::string all;
        // The problems are joined into one text, so a piece is found whichever problem holds it,
        // and a failed check can print them all.
        for (const std::string& problem : problems)
            all += problem + "\n";
        for (const std::string& text : c.expected)
        {
            EXPECT_NE(all.find(text), std::string::npos) << c.name << ": " << all;
            EXPECT_NE(all.find("case/description.xml"), std::string::npos)
                << c.name << ": names the description";
        }
        EXPECT_FALSE(fs::exists("case/fragment.res")) << c.name;
    }
}

// Every file under the case folder but the description, as paths relative to it.
std::vector<std::string> FilesWritten()
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("case"))
        if (!entry.is_directory() && entry.path() != "case/description.xml")
            files.push_back(entry.path().string());
    return files;
}

// An output whose path or pack would reach out of the loose and stage folders is refused with the
// description and the output's name; nothing is written, not even beside the folders.
TEST_F(MediaBuilderTest, OutputsOutsideTheirFoldersAreRefused)
{
    // The absolute path points inside the case folder on purpose: if the builder did write there,
    // FilesWritten would find it.
    const std::string outside = fs::absolute("case/outside.png").string();
    struct Case
    {
        const char* name;
        std::string body;
        std::string expected;
    };
    // The climbing paths are measured to land inside the case folder, where a stray file is seen.
    // For example, "gui/../../../y.png" starts from case/stage/game and would come out at
    // case/y.png, while "../x.png" from case/loose would be case/x.png.
    const Case cases[] = {
        {"loose image climbing out", R"(<image id="x" path="../x.png" w="4" h="4" pack=""/>)",
         "image \"x\": path \"../x.png\" leaves the output folder"},
        {"staged image climbing out", R"(<image id="y" path="gui/../../../y.png" w="4" h="4"/>)",
         "image \"y\": path \"gui/../../../y.png\""},
        {"backslash steps", R"(<image id="z" path="..\z.png" w="4" h="4" pack=""/>)", "image \"z\": path"},
        {"absolute image", "<image id=\"a\" path=\"" + outside + "\" w=\"4\" h=\"4\"/>",
         "image \"a\": path \"" + outside + "\""},
        {"pack climbing out", R"(<image id="p" path="p.png" w="4" h="4" pack="../p"/>)",
         "image \"p\": pack \"../p\" is not the name of a pack"},
        {"absolute pack",
         "<image id=\"q\" path=\"q.png\" w=\"4\" h=\"4\" pack=\"" + fs::absolute("case").string() + "\"/>",
         "image \"q\": pack"},
        {"sound", R"(<sound path="../s.ogg" seconds="0.1"><tone freq="440"/></sound>)",
         "sound \"../s.ogg\": path \"../s.ogg\""},
        {"film's alpha partner",
         R"(<video path="v.webm" alpha_path="../v_alpha.webm" w="16" h="16" frames="1"/>)",
         "video \"v.webm\": path \"../v_alpha.webm\""},
        {"font", R"(<font ttf="DejaVuSans.ttf" size="14" base="../f" image_id="f" chars="A"/>)",
         "font \"../f\": path \"../f\""},
    };
    for (const Case& c : cases)
    {
        // The whole folder goes, not just the outputs, so each case is judged on its own files.
        // Build makes it again when it writes the description.
        fs::remove_all("case");
        std::vector<std::string> problems;
        EXPECT_FALSE(Build(Media(c.body), &problems)) << c.name;
        // This must be a fatal check, since the next one reads the first element. Exactly one
        // problem also shows that a refused output is not reported a second time by a later step.
        ASSERT_EQ(problems.size(), 1u) << c.name;
        // Searching for the description's path and the expected text as one string checks that
        // they stand together in that order, not merely that both occur.
        EXPECT_NE(problems[0].find("case/description.xml: " + c.expected), std::string::npos)
            << c.name << ": " << problems[0];
        // The fragment would be listed here too, so an empty list also proves that nothing was
        // declared.
        EXPECT_EQ(FilesWritten(), std::vector<std::string>{}) << c.name;
    }
}

// A folder the file system will not make (here the loose folder's place holds a file) is a problem
// of the output that needs it; the others are still made, and nothing ends the build early.
TEST_F(MediaBuilderTest, AnOutputTheFileSystemRefusesIsAProblem)
{
    // A plain file now occupies the loose root, so no folder can be made beneath it. The staged
    // root is untouched, which is why only the outputs with pack="" are affected.
    WriteText("case/loose", "a file where the folder should be");
    std::vector<std::string> problems;
    EXPECT_FALSE(Build(Media(R"(<image id="i" path="i.png" w="4" h="4" pack=""/>
      <font ttf="DejaVuSans.ttf" size="14" base="fonts/f" image_id="f" pack="" chars="A"/>
      <sound path="s.ogg" seconds="0.1" pack=""><tone freq="440"/></sound>
      <image id="kept" path="kept.png" w="4" h="4"/>)"),
                       &problems));
    std::string all;
    for (const std::string& problem : problems)
        all += problem + "\n";
    for (const char* what : {"image \"i\": case/loose/i.png: cannot make its folder",
                             "font \"fonts/f\": case/loose/fonts/f: cannot make its folder",
                             "sound \"s.ogg\": case/loose/s.ogg: cannot make its folder"})
        EXPECT_NE(all.find(what), std::string::npos) << what << " in\n" << all;
    // This picture comes last in the description, after the three refused outputs, so its presence
    // shows that the build went on past them.
    EXPECT_TRUE(fs::exists("case/stage/game/kept.png")) << "the staged picture is still made";
    // One failed output is enough to withhold the fragment, even though another picture was made.
    EXPECT_FALSE(fs::exists("case/fragment.res"));
}

TEST_F(MediaBuilderTest, MergingRefusesAnImageOrPictureDeclaredTwice)
{
    WriteText("case/one.res", R"(<?xml version="1.0"?><fragment source="rooms/a/media.xml">
      <surface path="a.png" width="4" height="4"/><image group="a" id="door" path="a.png"><part rect_x="0" rect_y="0" rect_w="4" rect_h="4"/></image></fragment>)");
    // The second "door" is in another group and uses another picture, so ids must be unique across
    // groups. The surface "a.png" is a separate clash, while "b.png" is new and draws no
    // complaint.
    WriteText("case/two.res", R"(<?xml version="1.0"?><fragment source="rooms/b/media.xml">
      <surface path="b.png" width="4" height="4"/><image group="b" id="door" path="b.png"/>
      <surface path="a.png" width="4" height="4"/></fragment>)");
    std::vector<std::string> problems;
    EXPECT_FALSE(MergeResources({"case/one.res", "case/two.res"}, "case/resources.xml", problems));
    ASSERT_EQ(problems.size(), 2u);
    // The fragment given later is the one reported, and the earlier one is named as the first
    // owner. The problems follow the order of the second fragment: the image first, then the
    // surface.
    EXPECT_EQ(problems[0], "rooms/b/media.xml: image \"door\" is also declared by rooms/a/media.xml");
    EXPECT_EQ(problems[1], "rooms/b/media.xml: picture file \"a.png\" is also made by rooms/a/media.xml");
    EXPECT_FALSE(fs::exists("case/resources.xml"));
}

TEST_F(MediaBuilderTest, TheQuestTakesEveryRoomsSceneContent)
{
    WriteText("case/quest.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="L"><scene id="hall" guid="S1" flags="1"/><scene id="attic" guid="S2"/></level></Structure></quest>)");
    WriteText(
        "case/rooms/hall/scene.xml",
        R"(<?xml version="1.0"?><room><scene_content guid="S1"><objects/><scripts/></scene_content></room>)");
    // The XML comment before the room element makes sure that the scene content is found even when
    // the root element does not directly follow the declaration.
    WriteText("case/rooms/attic/scene.xml", R"(<?xml version="1.0"?>
<!-- the attic --><room><scene_content guid="S2"><objects><area id="a" guid="O1"/></objects><scripts/></scene_content></room>)");
    std::vector<std::string> problems;
    ASSERT_TRUE(AssembleQuest("case/quest.xml", {"case/rooms/hall/scene.xml", "case/rooms/attic/scene.xml"},
                              "case/out.xml", problems));
    const std::string quest = ReadText("case/out.xml");
    core::CSettingsGroup root;
    ASSERT_TRUE(CSettings::LoadXmlBuffer(root, quest.data(), quest.size(), "out.xml"));
    const core::CSettingsGroup& top = root.GetFirstChild();
    EXPECT_EQ(top.CountChildren("scene_content"), 2);
    // Looks inside the attic's content, so the test proves that the children came along and not
    // only the scene_content element.
    EXPECT_EQ(
        top.FindChildByAttribute("scene_content", "guid", "S2").FindChild("objects").CountChildren("area"),
        1);

    // The elements are never closed, so this room must be refused as a whole instead of being
    // taken as far as it goes.
    WriteText("case/rooms/cellar/scene.xml", "<room><scene_content guid=\"S3\">");
    // Emptied so that the count below belongs to the second call alone.
    problems.clear();
    EXPECT_FALSE(
        AssembleQuest("case/quest.xml", {"case/rooms/cellar/scene.xml"}, "case/broken.xml", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "case/rooms/cellar/scene.xml: not a complete XML document");
    // The failed assembly leaves no output, so a partly filled quest cannot be picked up by a
    // later step.
    EXPECT_FALSE(fs::exists("case/broken.xml"));
}
} // namespace
} // namespace hx::tools
