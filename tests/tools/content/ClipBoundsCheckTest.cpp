// The clip check of the content build on small clip files: what a picture covers through its
// keys, against the rectangle the game cuts it to.
#include "tools/content/ClipBoundsCheck.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hx::tools
{
namespace
{
// Runs the check on XML held in memory; "clips.xml" is just the name that the messages begin with.
// The parse is tested with EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::vector<std::string> Problems(const std::string& xml)
{
    core::CSettingsGroup root;
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml + "\n";
    EXPECT_TRUE(CSettings::LoadXmlBuffer(root, document.data(), document.size(), "clips.xml")) << xml;
    std::vector<std::string> problems;
    CClipBoundsCheck::Check(root, "clips.xml", problems);
    return problems;
}

// One key: a square picture of half size h at p, turned by a.
std::string Key(int t, const char* p, int h, double a = 0)
{
    // The corners follow as x y pairs round the square, relative to p: h = 20 gives "-20 -20 20
    // -20 20 20 -20 20". The angle is in radians, as the quarter turn 1.5707963 below shows.
    const std::string n = std::to_string(h);
    return "<kp t=\"" + std::to_string(t) + "\" p=\"" + p + "\" py=\"-" + n + " -" + n + " " + n + " -" + n +
           " " + n + " " + n + " -" + n + " " + n + "\" a=\"" + std::to_string(a) +
           "\" c=\"-1\" itpl=\"true\"/>";
}

TEST(ClipBoundsCheck, APictureThatLeavesItsClipsRectangleIsNamedWithWhatItCovers)
{
    struct Case
    {
        const char* what;
        std::string clip;
        // The whole list is compared, so an empty one means the clip must raise no message.
        std::vector<std::string> expected;
    };
    // The range told is the union over the whole movement. "drop" spans y -40..-20 at its first
    // key and 35..55 at its last, hence -40..55. "turn" has half size 30, so its corners lie 30 *
    // 1.414 = 42.4 from the centre and point along the axes half-way round. "n" is 40 wide about x
    // 90, hence 70..110. "late" joins its declared -10..10 with the 40..60 of its key at 300. The
    // pictures of "quiet" would reach 80 from the origin, but go unreported for a missing vis,
    // their kind or their path.
    const Case cases[] = {
        {"centred on the origin of a rectangle centred there",
         "<Clip id=\"glow\" x=\"-50\" y=\"-50\" w=\"100\" h=\"100\"><image id=\"g\" vis=\"true\">" +
             Key(0, "0 0", 20) + Key(500, "0 0", 50) + "</image></Clip>",
         {}},
        {"centred on the origin of a rectangle declared from (0, 0): a quarter shows",
         "<Clip id=\"glow\" w=\"100\" h=\"100\"><image id=\"g\" vis=\"true\">" + Key(0, "0 0", 20) +
             Key(500, "0 0", 50) + "</image></Clip>",
         {"clips.xml: clip \"glow\": image \"g\" covers x -50..50, y -50..50, outside the clip's rectangle x "
          "0..100, "
          "y 0..100"}},
        {"a picture that moves out between its keys",
         "<Clip id=\"drop\" x=\"-50\" y=\"-50\" w=\"100\" h=\"100\"><image id=\"d\" vis=\"true\">" +
             Key(0, "0 -30", 10) + Key(600, "0 45", 10) + "</image></Clip>",
         {"clips.xml: clip \"drop\": image \"d\" covers x -10..10, y -40..55, outside the clip's rectangle x "
          "-50..50, "
          "y -50..50"}},
        // Square at both keys, but its corners reach furthest half-way round, between them.
        {"a picture that turns out between its keys",
         "<Clip id=\"turn\" x=\"-40\" y=\"-40\" w=\"80\" h=\"80\"><image id=\"t\" vis=\"true\">" +
             Key(0, "0 0", 30) + Key(1000, "0 0", 30, 1.5707963) + "</image></Clip>",
         {"clips.xml: clip \"turn\": image \"t\" covers x -42.4..42.4, y -42.4..42.4, outside the clip's "
          "rectangle "
          "x -40..40, y -40..40"}},
        {"a text whose box is wider than the clip",
         "<Clip id=\"word\" w=\"200\" h=\"30\"><text id=\"w\" vis=\"true\" bnd=\"0 0 240 30\"><kp t=\"0\" "
         "p=\"0 0\" "
         "py=\"0 0 240 0 240 30 0 30\"/></text></Clip>",
         {"clips.xml: clip \"word\": text \"w\" covers x 0..240, y 0..30, outside the clip's rectangle x "
          "0..200, "
          "y 0..30"}},
        // A nested clip shows its instance's rectangle centred on its position.
        {"a nested clip placed off the rectangle",
         "<Clip id=\"outer\" w=\"100\" h=\"100\"><clip id=\"n\" clip_id=\"glow\" vis=\"true\"><kp t=\"0\" "
         "p=\"90 50\" "
         "py=\"0 0 40 0 40 40 0 40\"/></clip></Clip>",
         {"clips.xml: clip \"outer\": clip \"n\" covers x 70..110, y 30..70, outside the clip's rectangle x "
          "0..100, "
          "y 0..100"}},
        {"the declared placement, shown until a later first key",
         "<Clip id=\"late\" w=\"100\" h=\"100\"><image id=\"l\" vis=\"true\" p=\"0 0\" py=\"-10 -10 10 -10 "
         "10 10 -10 10\">" +
             Key(300, "50 50", 10) + "</image></Clip>",
         {"clips.xml: clip \"late\": image \"l\" covers x -10..60, y -10..60, outside the clip's rectangle x "
          "0..100, "
          "y 0..100"}},
        {"a picture never shown, a particle emitter and a picture on a path",
         "<Clip id=\"quiet\" w=\"100\" h=\"100\"><image id=\"hidden\">" + Key(0, "0 0", 80) +
             "</image><particle id=\"sparks\" vis=\"true\">" + Key(0, "0 0", 80) +
             "</particle><image id=\"rider\" vis=\"true\" path=\"way\">" + Key(0, "0 0", 80) +
             "</image></Clip>",
         {}},
        {"an empty rectangle",
         "<Clip id=\"flat\" w=\"100\" h=\"0\"><image id=\"f\" vis=\"true\">" + Key(0, "0 0", 5) +
             "</image></Clip>",
         {"clips.xml: clip \"flat\": its rectangle 100 x 0 has no area, so nothing of it shows"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Problems("<clips>" + c.clip + "</clips>"), c.expected) << c.what;
}

TEST(ClipBoundsCheck, EveryClipOfTheFileIsChecked)
{
    // Half size 50 about (50, 50) covers exactly 0..100, the clip's own rectangle: touching the
    // edge still counts as inside. About (0, 0) the same picture covers -50..50 and leaves it.
    const std::string inside = "<image id=\"p\" vis=\"true\">" + Key(0, "50 50", 50) + "</image>";
    const std::string outside = "<image id=\"p\" vis=\"true\">" + Key(0, "0 0", 50) + "</image>";
    // The clips at fault stand first and last, so a check that stopped at its first find would
    // miss "c". That clip also holds a picture that fits, which must not add a line of its own.
    const std::vector<std::string> problems =
        Problems("<clips><Clip id=\"a\" w=\"100\" h=\"100\">" + outside +
                 "</Clip><Clip id=\"b\" w=\"100\" h=\"100\">" + inside +
                 "</Clip><Clip id=\"c\" w=\"100\" h=\"100\">" + outside + inside + "</Clip></clips>");
    // Fatal, since the lines below index both entries.
    ASSERT_EQ(problems.size(), 2u);
    // rfind with position 0 can match at the start alone, which makes this a prefix test.
    EXPECT_EQ(problems[0].rfind("clips.xml: clip \"a\": image \"p\"", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("clips.xml: clip \"c\": image \"p\"", 0), 0u) << problems[1];
}
} // namespace
} // namespace hx::tools
