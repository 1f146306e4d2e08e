// The instruction check of the content build on small files: one puzzle room and its clips, with
// its strings in English and German, and what happens when a piece of its instruction is missing.
#include "tools/content/InstructionCheck.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hx::tools
{
namespace
{
// Ends in a newline so that the root element starts on its own line. Parse puts it before the
// quest and the clips; the string files are built with it directly.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A failed load is recorded by EXPECT_TRUE and does not stop the test, which goes on with whatever
// root then holds. The xml printed with the failure tells which fixture was malformed.
void Parse(const std::string& xml, core::CSettingsGroup& root)
{
    // A named string, because data() and size() below must come from the same buffer and it has to
    // live through the call.
    const std::string document = kDeclaration + xml + "\n";
    EXPECT_TRUE(CSettings::LoadXmlBuffer(root, document.data(), document.size(), "fixture.xml")) << xml;
}

// Room "r" (guid R1) with the objects given and a block of that minigame.
std::string Room(const std::string& objects, const std::string& minigame = "MG_Maze")
{
    // The scene and its scene_content are tied by the guid R1: the "r" in a message stands only in
    // the first, the objects only in the second. The minigame block is written even when there are
    // no objects.
    return "<quest><Structure><level id=\"Block_0\"><scene id=\"r\" guid=\"R1\"/></level></Structure>"
           "<scene_content guid=\"R1\"><objects>" +
           objects + "</objects><scene_script><minigame_block id=\"b\" guid=\"R1B1\" minigame=\"" + minigame +
           "\"/></scene_script></scene_content></quest>";
}

// The id is "note" whatever the arguments, so expected messages can rely on it: "note" at the top
// of the room, "texts.note" inside the group "texts". kind becomes the element's name, which lets
// a case put the instruction mark on an image.
std::string Marked(const std::string& clip = "how", const std::string& kind = "clip")
{
    return "<" + kind + " id=\"note\" guid=\"R1O1\" clip_id=\"" + clip +
           "\" offset=\"640 60\" size=\"600 40\" "
           "role=\"instruction\"/>";
}

// "how" shows string 100; "both" nests "how" and adds string 101; "plain" is written as it is;
// "picture" shows no text.
const char* const kClips =
    "<Clips>"
    "<Clip id=\"how\" w=\"600\" h=\"40\"><text id=\"line\" ft=\"f\" tx=\"$100\" bnd=\"0 0 600 40\"/></Clip>"
    "<Clip id=\"both\" w=\"600\" h=\"80\"><clip id=\"top\" clip_id=\"how\"/>"
    "<text id=\"line\" ft=\"f\" tx=\"$101\" bnd=\"0 40 600 40\"/></Clip>"
    "<Clip id=\"plain\" w=\"600\" h=\"40\"><text id=\"line\" ft=\"f\" tx=\"Press the wheels\"/></Clip>"
    "<Clip id=\"picture\" w=\"60\" h=\"60\"><image id=\"i\" i_id=\"pic\"/></Clip>"
    "</Clips>";

// file is only a label here: no file is opened, the texts come from body, and the label turns up
// in the messages about that language.
CInstructionCheck::Language Strings(const std::string& file, const std::string& body)
{
    CInstructionCheck::Language language{file, {}};
    EXPECT_TRUE(
        CInstructionCheck::ReadStrings(kDeclaration + "<strings>" + body + "</strings>\n", language.texts))
        << body;
    return language;
}

// String 100 has to say by itself how a move is made, since clip "how" shows no other string:
// "Press a wheel" here, "Drück ein Rad" below.
const std::string kEnglish = "<s id=\"100\">Press a wheel to turn it until the picture is whole.</s>"
                             "<s id=\"101\">Each press turns it a quarter.</s>";
const std::string kGerman = "<s id=\"100\">Drück ein Rad, bis das Bild ganz ist.</s>"
                            "<s id=\"101\">Jeder Druck dreht es um ein Viertel.</s>";

// The default strings are complete in both languages, so a case passes only the piece it breaks.
std::vector<std::string> Problems(const std::string& quest, const std::string& english = kEnglish,
                                  const std::string& german = kGerman)
{
    core::CSettingsGroup questRoot, clips;
    Parse(quest, questRoot);
    Parse(kClips, clips);
    const std::vector<CInstructionCheck::Language> languages{
        Strings("properties/strings.xml", english), Strings("!langs/de/properties/strings.xml", german)};
    std::vector<std::string> problems;
    // The first argument lists the minigames that need no instruction: an empty room with
    // MG_HogPlot1 passes, while MG_Maze, which is not listed, is held to the rule.
    CInstructionCheck::Check({"hog", "MG_HogPlot1"}, questRoot.GetFirstChild(), "properties/quest.xml",
                             clips.GetFirstChild(), languages, problems);
    return problems;
}

// Valid only for rooms built with Room's default minigame, as it spells out MG_Maze.
const std::string kWhere = "properties/quest.xml: scene \"r\" (puzzle \"MG_Maze\")";

TEST(InstructionCheck, APuzzleRoomWhoseInstructionSaysSomethingInBothLanguagesPasses)
{
    EXPECT_EQ(Problems(Room(Marked())), std::vector<std::string>{});
    // Inside a group, and through a clip nested in the marked one.
    EXPECT_EQ(Problems(Room("<group id=\"texts\" guid=\"R1O2\">" + Marked("both") + "</group>")),
              std::vector<std::string>{});
    // A hidden-object scene and a room without a puzzle need none.
    EXPECT_EQ(Problems(Room("", "MG_HogPlot1")), std::vector<std::string>{});
    // Written out by hand because Room adds a minigame block to each room, and this one must have
    // none.
    EXPECT_EQ(
        Problems("<quest><Structure><level id=\"Block_0\"><scene id=\"r\" guid=\"R1\"/></level></Structure>"
                 "<scene_content guid=\"R1\"><objects/></scene_content></quest>"),
        std::vector<std::string>{});
}

TEST(InstructionCheck, APuzzleRoomLackingAPieceOfItsInstructionFailsNamingTheRoomAndThePiece)
{
    struct Case
    {
        const char* what;
        std::string quest, english, german;
        // Compared as a whole, so a second message about the same fault fails the case too.
        std::vector<std::string> expected;
    };
    // The same object as Marked() but for the role. Clip "how" and its strings are in order, so
    // the mark is the only piece lacking.
    const std::string unmarked =
        "<clip id=\"note\" guid=\"R1O1\" clip_id=\"how\" offset=\"640 60\" size=\"600 40\"/>";
    // Only strings the marked clip shows count. With the German 100 left out, "how" gives one
    // message; with the English file cut down to a blank 100, the absent 101 is not reported,
    // because "how" does not show it. Two spaces count as empty. Through "both" the check reaches
    // 100 in the nested clip, and the message still names the marked object, "texts.note". A
    // missing or empty string brings no further message about the move.
    const Case cases[] = {
        {"a text that is not marked",
         Room(unmarked),
         kEnglish,
         kGerman,
         {kWhere + ": no object marked role=\"instruction\" tells the player the goal and the controls"}},
        {"its string has no German",
         Room(Marked()),
         kEnglish,
         "<s id=\"101\">Jeder Druck.</s>",
         {kWhere +
          ": instruction clip \"note\": string 100 is missing from !langs/de/properties/strings.xml"}},
        {"its string is empty in English",
         Room(Marked()),
         "<s id=\"100\">  </s>",
         kGerman,
         {kWhere + ": instruction clip \"note\": string 100 is empty in properties/strings.xml"}},
        {"a nested clip's string is empty in German, inside a group",
         Room("<group id=\"texts\" guid=\"R1O2\">" + Marked("both") + "</group>"),
         kEnglish,
         "<s id=\"100\"></s><s id=\"101\">Jeder Druck.</s>",
         {kWhere +
          ": instruction clip \"texts.note\": string 100 is empty in !langs/de/properties/strings.xml"}},
        {"a text written as it is",
         Room(Marked("plain")),
         kEnglish,
         kGerman,
         {kWhere +
          ": instruction clip \"note\": clip \"plain\" shows \"Press the wheels\" as written, not a string "
          "of every language"}},
        {"a clip without text",
         Room(Marked("picture")),
         kEnglish,
         kGerman,
         {kWhere + ": instruction clip \"note\": clip \"picture\" shows no text"}},
        {"a clip that is not declared",
         Room(Marked("gone")),
         kEnglish,
         kGerman,
         {kWhere + ": instruction clip \"note\": no clip \"gone\""}},
        {"it names the goal but not how a move is made, in German",
         Room(Marked()),
         kEnglish,
         "<s id=\"100\">Das Bild soll ganz werden.</s><s id=\"101\">Jedes Rad ein Viertel.</s>",
         {kWhere + ": the instruction does not say how a move is made (press, drag, click...) in "
                   "!langs/de/properties/strings.xml"}},
        {"a marked picture",
         Room(Marked("how", "image")),
         kEnglish,
         kGerman,
         {kWhere + ": instruction image \"note\" is not a clip, so it shows no text"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Problems(c.quest, c.english, c.german), c.expected) << c.what;
}

TEST(InstructionCheck, StringsReadAsTheGameReadsThem)
{
    std::map<std::string, std::string> texts;
    // ASSERT, because comparing the map after a failed read would say nothing useful.
    ASSERT_TRUE(CInstructionCheck::ReadStrings(
        kDeclaration +
            "<strings><s id=\"1\">Lantern Hollow</s><s id=\"2\"/><s id=\"3\">Tom &amp; Jo</s></strings>",
        texts));
    // The self-closed string 2 must be kept as an empty entry: the check words an empty string and
    // a missing one differently. The entity in 3 arrives decoded.
    EXPECT_EQ(texts,
              (std::map<std::string, std::string>{{"1", "Lantern Hollow"}, {"2", ""}, {"3", "Tom & Jo"}}));
    // Input that ends inside an element must return false. The map already holds the three strings
    // from above, and its content after the failure is not tested.
    EXPECT_FALSE(CInstructionCheck::ReadStrings(kDeclaration + "<strings><s id=\"1\">cut", texts));
}
} // namespace
} // namespace hx::tools
