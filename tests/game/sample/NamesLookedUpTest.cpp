#include "engine/core/Log.h"
#include "engine/misc/NameLookups.h"
#include "engine/misc/NamesTable.h"
#include "game/SceneViewStack.h"
#include "tests/game/sample/SampleGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// The log's lines from the first start on that tell of something the game looked for and did not
// find: every warning and error, and the notes of a picture, clip, scene or view that is not there,
// which some parts write as information only.
std::vector<std::string> AbsenceLines(const std::filesystem::path& userFolder)
{
    std::vector<std::string> lines;
    CLog::Instance().Flush();
    std::ifstream log(userFolder / "log.hxlog");
    EXPECT_TRUE(log.good()) << "the game keeps its log";
    static const char* const kAbsent[] = {"has no ",          "no image",   "no clip",
                                          "no scene",         "not found",  "missing",
                                          "cannot be fitted", "can't find", "cannot find"};
    std::string line;
    while (std::getline(log, line))
    {
        // "[time][category][level]: text"
        const std::size_t mark = line.find("]: ");
        const bool loud =
            mark != std::string::npos && mark >= 2 && line[mark - 2] == '[' && line[mark - 1] >= '2';
        const std::string text = mark != std::string::npos ? line.substr(mark + 3) : line;
        const auto says = [&](const char* word) { return text.find(word) != std::string::npos; };
        if (loud || std::any_of(std::begin(kAbsent), std::end(kAbsent), says))
            lines.push_back(line);
    }
    return lines;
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
// gives. A name the content should give and does not (a picture a class looks up by a name of its
// own making, a scene fitted to a view not yet sized) shows in the run's log.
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
    // The same run's log: a name looked up that the content lacks shows there, at any level.
    for (const std::string& line : AbsenceLines(WideToUtf8(s_App->GetUserFolder())))
        ADD_FAILURE() << "logged: " << line;
}
} // namespace hx::game::test
