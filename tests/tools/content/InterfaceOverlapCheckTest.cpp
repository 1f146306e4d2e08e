// The interface check of the content build on small quest files: rooms of each kind with objects
// under, beside and clear of the interface's parts, and rooms that say an overlap is intended.
#include "tools/content/InterfaceOverlapCheck.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hx::tools
{
namespace
{
// The parts as the rules give them: a bar for puzzles, a strip for plain rooms, a panel in every
// room, a hint button and core where the hint is shown, also in the puzzle that leaves it shown and
// in the one that leaves the interface as a plain room has it.
const char* const kAreas = "<interface_areas file=\"properties/quest.xml\" backdrop=\"512000\">"
                           "<hog minigames=\"hog MG_HogPlot1\"/>"
                           "<hinted minigames=\"asotiations\"/>"
                           "<modeless minigames=\"MG_Yshik11\"/>"
                           "<area id=\"inventory\" name=\"the inventory strip\" rect=\"185 745 910 55\" "
                           "rooms=\"plain\"/>"
                           "<area id=\"bar\" name=\"the minigame bar\" rect=\"190 670 900 130\" "
                           "rooms=\"hog minigame\"/>"
                           "<area id=\"side_panel\" name=\"the side panel\" rect=\"0 540 180 260\" "
                           "rooms=\"plain hog minigame\"/>"
                           "<area id=\"hint_film\" name=\"the hint film's core\" circle=\"1050 552 30\" "
                           "rooms=\"plain hog hinted\"/>"
                           "<area id=\"hint\" name=\"the hint button\" rect=\"1042 650 150 150\" "
                           "rooms=\"plain hog hinted\"/>"
                           "</interface_areas>";

// Fills root from memory. A load failure marks the test as failed but lets it run on, so a wrong
// list of problems after such a failure may come from the fixture and not from the check.
void Parse(const std::string& xml, core::CSettingsGroup& root)
{
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml + "\n";
    EXPECT_TRUE(CSettings::LoadXmlBuffer(root, document.data(), document.size(), "fixture.xml")) << xml;
}

// One room "r" (guid R1) with the objects given and, when minigame is not empty, its minigame block.
std::string Room(const std::string& objects, const std::string& minigame = "")
{
    // Stays empty for a room without a minigame, so the whole scene_script is left out and not
    // just the block; messages call such a room "plain".
    std::string blocks;
    if (!minigame.empty())
        blocks = "<scene_script><minigame_block id=\"b\" guid=\"R1B1\" minigame=\"" + minigame +
                 "\"/></scene_script>";
    return "<quest><Structure><level id=\"Block_0\"><scene id=\"r\" guid=\"R1\"/></level></Structure>"
           "<scene_content guid=\"R1\"><objects>" +
           objects + "</objects>" + blocks + "</scene_content></quest>";
}

// The quest comes first and the areas default to kAreas, so most tests vary only the room; the
// test of malformed areas keeps the room and varies the rules.
std::vector<std::string> Problems(const std::string& quest, const std::string& areas = kAreas)
{
    // Rules and quest are loaded into separate roots, and the check gets the first element under
    // each: interface_areas and quest.
    core::CSettingsGroup rules;
    core::CSettingsGroup root;
    Parse(areas, rules);
    Parse(quest, root);
    std::vector<std::string> problems;
    CInterfaceOverlapCheck::Check(rules.GetFirstChild(), root.GetFirstChild(), "properties/quest.xml", problems);
    return problems;
}

// offset is the middle of the image, not its corner: "600 700" with size "80 80" is the box x
// 560..640, y 660..740. extra is pasted in as further attributes. The guid is the same for each
// image, so tests tell images apart by id.
std::string Image(const char* id, const char* offset, const char* size, const char* extra = "")
{
    // The first literal is made a std::string because two char pointers cannot be joined with +.
    return std::string("<image id=\"") + id + "\" guid=\"R1O1\" image_id=\"pic\" offset=\"" + offset +
           "\" size=\"" + size + "\" " + extra + "/>";
}

// A part's rect is its left, top, width and height, so the bar "190 670 900 130" is printed as x
// 190..1090, y 670..800. A circle is its centre and radius, printed as the box around it: "1050
// 552 30" gives x 1020..1080, y 522..582.
TEST(InterfaceOverlapCheck, AnObjectUnderAPartOfItsKindOfRoomIsNamedWithTheBoxes)
{
    struct Case
    {
        const char* what;
        std::string quest;
        // One message for each part an object lies under, in the order the areas have in kAreas:
        // the bar comes before the side panel and the hint button. The vectors are compared whole,
        // so changing that order breaks the cases with two messages.
        std::vector<std::string> expected;
    };
    // The folder cases show how the minigame picks the parts. At "1080 700", size "60 40", the box
    // is x 1050..1110, y 680..720, which crosses both the bar, ending at 1090, and the hint
    // button, starting at 1042. A hinted minigame counts for areas marked "minigame" as well as
    // "hinted", so both are named; MG_Maze is not in the hinted list and gets the bar alone.
    // MG_Yshik11 is modeless and treated as plain, so at y 740..780 it meets the strip, which
    // starts at 745. The door has no offset or size; its box spans its points.
    const Case cases[] = {
        {"a puzzle piece under the bar of a running minigame",
         Room(Image("piece", "600 700", "80 80"), "MG_Maze"),
         {"properties/quest.xml: scene \"r\" (minigame room): image \"piece\" at x 560..640, y 660..740 lies "
          "under the minigame bar (\"bar\", x 190..1090, y 670..800)"}},
        {"a door of a plain room under the inventory strip, by its points",
         Room("<area id=\"door\" guid=\"R1O2\"><point offset=\"560 680\"/><point offset=\"720 680\"/>"
              "<point offset=\"720 800\"/><point offset=\"560 800\"/></area>"),
         {"properties/quest.xml: scene \"r\" (plain room): area \"door\" at x 560..720, y 680..800 lies under "
          "the inventory strip (\"inventory\", x 185..1095, y 745..800)"}},
        {"a hidden object of a hidden-object scene on the hint film's core, inside a group",
         Room("<group id=\"items\" guid=\"R1O3\">" + Image("cup", "1060 560", "40 40", "object_flags=\"2\"") +
                  "</group>",
              "hog"),
         {"properties/quest.xml: scene \"r\" (hog room): image \"items.cup\" at x 1040..1080, y 540..580 lies "
          "under the hint film's core (\"hint_film\", x 1020..1080, y 522..582)"}},
        {"a folder of the puzzle that leaves the hint shown, under its bar and its hint button",
         Room(Image("folder", "1080 700", "60 40"), "asotiations"),
         {"properties/quest.xml: scene \"r\" (hinted minigame room): image \"folder\" at x 1050..1110, y 680..720 "
          "lies under the minigame bar (\"bar\", x 190..1090, y 670..800)",
          "properties/quest.xml: scene \"r\" (hinted minigame room): image \"folder\" at x 1050..1110, y 680..720 "
          "lies under the hint button (\"hint\", x 1042..1192, y 650..800)"}},
        {"the same folder in a puzzle that pushes no mode, under the inventory strip and the hint button as in a "
         "plain room, not under a bar",
         Room(Image("folder", "1080 760", "60 40"), "MG_Yshik11"),
         {"properties/quest.xml: scene \"r\" (plain room): image \"folder\" at x 1050..1110, y 740..780 lies "
          "under the inventory strip (\"inventory\", x 185..1095, y 745..800)",
          "properties/quest.xml: scene \"r\" (plain room): image \"folder\" at x 1050..1110, y 740..780 lies "
          "under the hint button (\"hint\", x 1042..1192, y 650..800)"}},
        {"the same folder in a puzzle that hides the hint, under its bar only",
         Room(Image("folder", "1080 700", "60 40"), "MG_Maze"),
         {"properties/quest.xml: scene \"r\" (minigame room): image \"folder\" at x 1050..1110, y 680..720 lies "
          "under the minigame bar (\"bar\", x 190..1090, y 670..800)"}},
        {"a text under both the bar and the side panel is named for each",
         Room("<clip id=\"note\" guid=\"R1O4\" clip_id=\"c\" offset=\"200 700\" size=\"100 40\"/>", "MG_Maze"),
         {"properties/quest.xml: scene \"r\" (minigame room): clip \"note\" at x 150..250, y 680..720 lies "
          "under the minigame bar (\"bar\", x 190..1090, y 670..800)",
          "properties/quest.xml: scene \"r\" (minigame room): clip \"note\" at x 150..250, y 680..720 lies "
          "under the side panel (\"side_panel\", x 0..180, y 540..800)"}},
    };
    // EXPECT lets the remaining cases run after a failure, and the text in what tells which one
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(Problems(c.quest), c.expected) << c.what;
}

// The counterpart of the test above: a check that reports too much would pass there and fail here.
TEST(InterfaceOverlapCheck, OnlyThePartsTheRoomShowsCountAndOnlyWhereTheyCover)
{
    // There is no expected field, since each of these rooms must give an empty list.
    const struct
    {
        const char* what;
        std::string quest;
    } cases[] = {
        {"a clean room: pieces clear of every part", Room(Image("a", "640 400", "200 200") +
                                                              Image("b", "1000 300", "80 80"),
                                                          "MG_Maze")},
        {"the hint core in a running minigame, which hides the hint", Room(Image("a", "1050 552", "40 40"),
                                                                           "MG_Maze")},
        {"the bar's place in a plain room above the strip", Room(Image("a", "640 700", "200 60"))},
        {"the corner of the core's box, outside its circle", Room(Image("a", "1013 513", "26 26"), "hog")},
        {"edges that touch and do not cross", Room(Image("a", "640 635", "200 70"), "MG_HogPlot1")},
        {"a backdrop over the whole screen", Room(Image("bg", "640 400", "1280 800"), "MG_Maze")},
        {"an object without a size", Room("<image id=\"a\" guid=\"R1O1\" image_id=\"p\" offset=\"600 700\"/>",
                                          "MG_Maze")},
    };
    // Some of these are close calls. The image at "1013 513", size "26 26", reaches x 1026, y 526
    // and so enters the core's box at 1020, 522, but that corner is about 35 from the centre and
    // the radius is 30. The one at "640 635" ends at y 670, just where the bar begins. The
    // backdrop covers 1280 times 800, or 1024000, more than the 512000 the rules give, and is
    // passed over although it lies under the bar.
    for (const auto& c : cases)
        EXPECT_EQ(Problems(c.quest), std::vector<std::string>{}) << c.what;
}

// interface_overlap holds area ids, not the names shown to people. It lifts the check for those
// areas alone: the last word spans x 100..300, so it crosses the bar from 190 on, which is
// allowed, and the side panel up to 180, which is still reported.
TEST(InterfaceOverlapCheck, AnIntendedOverlapIsAllowedOnlyWithThePartsItNames)
{
    // A word list that belongs in the bar, said on the object and on its group.
    EXPECT_EQ(Problems(Room(Image("word", "640 720", "200 30", "interface_overlap=\"bar\""), "hog")),
              std::vector<std::string>{});
    // The group's list is separated by spaces and applies to the images inside it, which carry no
    // attribute of their own. Neither word reaches the hint button at x 1042, so naming a part
    // that is not touched is no problem either.
    EXPECT_EQ(Problems(Room("<group id=\"list\" guid=\"R1O2\" interface_overlap=\"bar hint\">" +
                                Image("w0", "400 720", "200 30") + Image("w1", "800 720", "200 30") + "</group>",
                            "hog")),
              std::vector<std::string>{});
    // The first word reaches under the side panel too, which the room did not allow.
    EXPECT_EQ(Problems(Room(Image("word", "200 720", "200 30", "interface_overlap=\"bar\""), "hog")),
              std::vector<std::string>{"properties/quest.xml: scene \"r\" (hog room): image \"word\" at x 100..300, "
                                       "y 705..735 lies under the side panel (\"side_panel\", x 0..180, y "
                                       "540..800)"});
}

TEST(InterfaceOverlapCheck, MalformedAreasAreProblemsAndNothingIsCompared)
{
    // This piece lies under the bar's usual place, so an overlap message would show up if the
    // check went on after finding the rules malformed.
    const std::string piece = Room(Image("piece", "600 700", "80 80"), "MG_Maze");
    // The last case proves the stop best: its bar is well formed and covers the piece at x
    // 560..640, y 660..740, yet only the absent backdrop size is reported. In the others the
    // faulty area is the only one, and its message quotes the id.
    const struct
    {
        const char* what;
        std::string areas;
        std::string expected;
    } cases[] = {
        {"a rect short of a number",
         "<interface_areas backdrop=\"512000\"><area id=\"bar\" rect=\"190 670 900\" rooms=\"minigame\"/>"
         "</interface_areas>",
         "rules: interface_areas: <area id=\"bar\"> is not an area with an id, a rect or circle and the rooms it "
         "is part of"},
        {"an area of no room",
         "<interface_areas backdrop=\"512000\"><area id=\"bar\" rect=\"190 670 900 130\"/></interface_areas>",
         "rules: interface_areas: <area id=\"bar\"> is not an area with an id, a rect or circle and the rooms it "
         "is part of"},
        {"a circle without a radius",
         "<interface_areas backdrop=\"512000\"><area id=\"core\" circle=\"1050 552\" rooms=\"hog\"/>"
         "</interface_areas>",
         "rules: interface_areas: <area id=\"core\"> is not an area with an id, a rect or circle and the rooms "
         "it is part of"},
        {"no backdrop size",
         "<interface_areas><area id=\"bar\" rect=\"190 670 900 130\" rooms=\"minigame\"/></interface_areas>",
         "rules: interface_areas: no backdrop size"},
    };
    // The expected list has exactly one entry, so a malformed area must be reported once and no
    // overlap may follow it.
    for (const auto& c : cases)
        EXPECT_EQ(Problems(piece, c.areas), std::vector<std::string>{c.expected}) << c.what;
}
} // namespace
} // namespace hx::tools
