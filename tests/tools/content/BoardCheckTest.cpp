// The board check of the content build on small quest files: two rooms of one puzzle's variants,
// the second laying out the first's board again or one of its own.
#include "tools/content/BoardCheck.h"

#include "engine/core/Settings.h"
#include "engine/core/SettingsGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hx::tools
{
namespace
{
struct Mark
{
    double x, y;
    const char* picture;
};

// Marks "img0".. of one picture each, at their places.
std::string Marks(const std::vector<Mark>& marks, const std::string& name = "img")
{
    std::string objects;
    for (std::size_t i = 0; i < marks.size(); ++i)
        objects += "<image id=\"" + name + std::to_string(i) + "\" image_id=\"" + marks[i].picture +
                   "\" offset=\"" + std::to_string(marks[i].x) + " " + std::to_string(marks[i].y) +
                   "\" size=\"30 30\"/>";
    return objects;
}

std::string Content(const std::string& guid, const std::string& minigame, const std::string& objects)
{
    return "<scene_content guid=\"" + guid + "\"><objects>" + objects +
           "<image id=\"bg\" image_id=\"bg\" offset=\"640 400\" size=\"1280 800\"/></objects><scripts>"
           "<minigame_block id=\"b\" minigame=\"" +
           minigame + "\"/></scripts></scene_content>";
}

std::vector<std::string> Problems(const std::string& firstMinigame, const std::string& first,
                                  const std::string& secondMinigame, const std::string& second)
{
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"Block_0\">"
        "<scene id=\"pins\" guid=\"R1\"/><scene id=\"rings\" guid=\"R2\"/></level></Structure>" +
        Content("R1", firstMinigame, first) + Content("R2", secondMinigame, second) + "</quest>\n";
    core::CSettingsGroup root;
    EXPECT_TRUE(CSettings::LoadXmlBuffer(root, document.data(), document.size(), "fixture.xml"));
    std::vector<std::string> problems;
    CBoardCheck::Check(root.GetFirstChild(), "properties/quest.xml", problems);
    return problems;
}

// Eight pins round a ring, and the same ring two thirds the size, elsewhere, in another colour.
const std::vector<Mark> kRing = {{380, 130, "pin"}, {460, 190, "pin"}, {513, 347, "pin"}, {487, 443, "pin"},
                                 {353, 540, "pin"}, {247, 540, "pin"}, {113, 443, "pin"}, {87, 347, "pin"}};
std::vector<Mark> Moved(std::vector<Mark> marks, double scale, double dx, double dy, const char* picture)
{
    for (Mark& m : marks)
        m = {m.x * scale + dx, m.y * scale + dy, picture};
    return marks;
}

// The room of the pins is found whole in the room of the rings; where each is the other's, the
// first of the pair is told.
const std::string kAgain = "properties/quest.xml: scene \"pins\" (puzzle \"MG_Klubki\"): its board is scene "
                           "\"rings\"'s (puzzle \"MG_Klubki2\") again: lay its pieces out anew";

TEST(BoardCheck, ARoomLayingOutAnotherVariantsBoardAgainIsRefusedNamingBoth)
{
    struct Case
    {
        const char* what;
        std::string second;
    };
    const Case cases[] = {
        {"moved, scaled and drawn in another picture", Marks(Moved(kRing, 0.66, 300, 40, "ring"))},
        {"in another order, a pin nudged by three pixels",
         []
         {
             std::vector<Mark> marks(kRing.rbegin(), kRing.rend());
             marks[2].x += 3;
             return Marks(marks);
         }()},
        {"with pieces of its own besides (balls and their threads)",
         Marks(kRing) + Marks({{100, 100, "ball"}, {100, 200, "ball"}, {160, 150, "ball"}}, "klub")},
        {"inside a group", "<group id=\"board\">" + Marks(kRing) + "</group>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Problems("MG_Klubki", Marks(kRing), "MG_Klubki2", c.second),
                  std::vector<std::string>{kAgain})
            << c.what;
}

TEST(BoardCheck, BoardsOfTheirOwnAndOtherPuzzlesPass)
{
    std::vector<Mark> star = kRing;
    star[0] = {300, 300, "pin"};
    std::vector<Mark> otherPictures = kRing;
    otherPictures[0].picture = "world";
    otherPictures[1].picture = "world";
    std::vector<Mark> pairedApart = kRing;
    pairedApart[4].picture = "world";
    struct Case
    {
        const char* what;
        std::string firstMinigame, first, secondMinigame, second;
    };
    const Case cases[] = {
        {"a pin moved inward", "MG_Klubki", Marks(kRing), "MG_Klubki2", Marks(star)},
        {"another count of pins", "MG_Klubki", Marks(kRing), "MG_Klubki2",
         Marks(std::vector<Mark>(kRing.begin(), kRing.end() - 1))},
        {"the same places, other pieces on them", "minigame_planet", Marks(otherPictures), "minigame_planet2",
         Marks(pairedApart)},
        {"another puzzle on the same layout", "MG_Klubki", Marks(kRing), "MG_Maze", Marks(kRing)},
        // Two numbered objects are a pair of buttons, and pieces in one spot have no layout.
        {"no run of three", "MG_Japan", Marks({kRing[0], kRing[1]}), "MG_Japan2",
         Marks({kRing[0], kRing[1]})},
        {"all in one place", "MG_Japan", Marks({kRing[0], kRing[0], kRing[0]}), "MG_Japan2",
         Marks({kRing[0], kRing[0], kRing[0]})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Problems(c.firstMinigame, c.first, c.secondMinigame, c.second), std::vector<std::string>{})
            << c.what;
}

TEST(BoardCheck, TwoRoomsThatAreEachOthersBoardAreToldOnce)
{
    const std::vector<std::string> problems = Problems("MG_Klubki", Marks(kRing), "MG_Klubki2", Marks(kRing));
    EXPECT_EQ(problems, std::vector<std::string>{kAgain});
}
} // namespace
} // namespace hx::tools
