#include "engine/misc/NameLookups.h"
#include "engine/misc/NamesTable.h"
#include "game/SceneViewStack.h"
#include "tests/game/sample/SampleGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace hx::game::test
{
namespace
{
using Named = std::pair<std::string, std::string>; // kind word, name

std::set<Named>& LookedUp()
{
    static std::set<Named> names;
    return names;
}

void Record(names::Kind kind, std::string_view name)
{
    LookedUp().emplace(std::string(names::KindWord(kind)), std::string(name));
}

// What the game may look up: the names table, and the names the content's own files give (the
// content check writes those while it checks them).
std::set<Named> Known()
{
    std::set<Named> known;
    for (const names::Entry& entry : names::kTable)
        known.emplace(std::string(names::KindWord(entry.kind)), entry.name);
    std::ifstream references(std::filesystem::path(HX_BINARY_DIR) / "content" / "work" / "sample" /
                             "references.txt");
    EXPECT_TRUE(references.good()) << "the content build writes the content's references";
    std::string kind, name;
    while (references >> kind && std::getline(references >> std::ws, name))
        known.emplace(kind, name);
    return known;
}
} // namespace

// The game records every name it looks up from its first start on: the menu, then every scene of
// every level opened as a player opens it, with its puzzle, list scene or close-up.
class NamesLookedUp : public SampleGame
{
protected:
    static void SetUpTestSuite()
    {
        names::SetLookupObserver(Record);
        SampleGame::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        SampleGame::TearDownTestSuite();
        names::SetLookupObserver(nullptr);
    }
};

// A load by a name fixed in the code that bypasses the names table names something the content
// check never asked the content for; it shows here as a name neither the table nor the content
// gives.
TEST_F(NamesLookedUp, EveryNameTheGameLooksUpIsInTheNamesTableOrNamedByTheContent)
{
    VisitEveryScene([](int, qe::CScene&, const std::string&) {});
    const std::set<Named> known = Known();
    ASSERT_FALSE(LookedUp().empty()) << "the engine's lookups report to the observer";
    EXPECT_TRUE(LookedUp().count({"image", "gui_cursors_pointer"}) != 0)
        << "the pointer's picture is looked up";
    for (const Named& name : LookedUp())
        EXPECT_TRUE(known.count(name) != 0)
            << name.first << " \"" << name.second
            << "\" is looked up by the game, but neither the names table nor the content's files name it";
}
} // namespace hx::game::test
