// The names the code loads, as the code gets them from the names table.
#include "engine/misc/CodeName.h"
#include "engine/misc/NameLookups.h"
#include "engine/misc/NamesTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using namespace hx::names;

// Global because the lookup observer is installed as a plain function, which has no object of its
// own to collect into.
std::vector<std::pair<Kind, std::string>> g_Reported;

void Remember(Kind kind, std::string_view name)
{
    // The name is copied, since the view may refer to a temporary string that is gone by the time
    // the test compares.
    g_Reported.emplace_back(kind, std::string(name));
}

TEST(NamesTable, NoEntryIsWrittenTwiceAndEveryOneSaysWhoLoadsIt)
{
    std::set<std::tuple<Kind, std::string, std::string>> seen;
    for (const Entry& entry : kTable)
    {
        // The condition is part of the key, so a kind and name may appear again under a different
        // condition, but not under the same one.
        EXPECT_TRUE(seen.emplace(entry.kind, entry.name, entry.when).second)
            << KindWord(entry.kind) << " \"" << entry.name << "\" " << entry.when;
        EXPECT_NE(std::string(entry.by), "") << entry.name;
        EXPECT_NE(std::string(entry.name), "");
        // The content check reads "<use kind> <value>".
        const std::string when = entry.when;
        EXPECT_TRUE(when.empty() ||
                    (when.find(' ') != std::string::npos && when.front() != ' ' && when.back() != ' '))
            << entry.name << ": \"" << when << "\"";
    }
}

TEST(NamesTable, TextIdsAreDecimalNumbers)
{
    for (const Entry& entry : kTable)
        if (entry.kind == Kind::String)
        {
            const std::string name = entry.name;
            EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos) << name;
            // The round trip through a number catches padding: "007" would come back as "7" and
            // differ.
            EXPECT_EQ(IdText(std::stoi(name)).View(), name) << "no leading zero";
        }
}

TEST(CodeName, ANameFromTheTableKeepsItsTextAndNoNameIsEmpty)
{
    constexpr Image pointer = "gui_cursors_pointer";
    // These checks run at compile time, which also proves that names can be used as constants.
    static_assert(pointer.View() == "gui_cursors_pointer");
    constexpr Sound none = nullptr;
    static_assert(none.IsEmpty() && none.View().empty());
    EXPECT_STREQ(Image().c_str(), "") << "an empty name reads as no text, never a null";
    constexpr StringId text = 896;
    static_assert(text.Get() == 896 && !text.IsNone());
    static_assert(StringId(StringId::kNone).IsNone() && StringId().IsNone());
}

TEST(CodeName, AFamilyWalksItsEntriesInTableOrderAndStopsAtItsLast)
{
    // A family is given by its first entry and a count. Indexes run from 0, so 5 markers end at
    // index 4, and index 9 is held to that last one.
    constexpr ImageFamily markers{"gui_gui_velmoria_maps_1", 5};
    EXPECT_EQ(markers.size(), 5u);
    EXPECT_EQ(markers[0].View(), "gui_gui_velmoria_maps_1");
    EXPECT_EQ(markers[4].View(), "gui_gui_velmoria_maps_5");
    EXPECT_EQ(markers[9].View(), "gui_gui_velmoria_maps_5") << "past the end: the last";
    // The diary's texts follow the pages, not their ids.
    constexpr StringFamily pages{"319", 62};
    // Counting up from 319 would put 342 at index 23. The table has 978 there instead, which moves
    // 342 on to index 24.
    EXPECT_EQ(pages[23].Get(), 978);
    EXPECT_EQ(pages[24].Get(), 342);
    constexpr StringFamily counted{1052, 12};
    EXPECT_EQ(counted[11].Get(), 1063);
}

TEST(CodeName, ANamePutTogetherAsTheGameRunsIsTheTablesOrNoneAndTheMissReported)
{
    // Cleared first so that misses left from an earlier run cannot enter the comparison.
    g_Reported.clear();
    SetLookupObserver(Remember);
    const std::string number = "5";
    const Image listed = Find<Kind::Image>("gui_gui_velmoria_maps_" + number);
    // The added "0" makes the name end in 50, which is not in the table, while the same text
    // ending in 5 is found.
    const Image unlisted = Find<Kind::Image>("gui_gui_velmoria_maps_" + number + "0");
    const Sound otherKind = Find<Kind::Sound>("gui_gui_velmoria_maps_" + number);
    // The observer is removed before the checks, so later lookups, in this test or another, no
    // longer add to the list.
    SetLookupObserver(nullptr);
    EXPECT_EQ(listed.View(), "gui_gui_velmoria_maps_5");
    EXPECT_TRUE(unlisted.IsEmpty());
    EXPECT_TRUE(otherKind.IsEmpty()) << "a name is listed for its kind only";
    const std::vector<std::pair<Kind, std::string>> reported = {{Kind::Image, "gui_gui_velmoria_maps_50"},
                                                                {Kind::Sound, "gui_gui_velmoria_maps_5"}};
    EXPECT_EQ(g_Reported, reported) << "only the misses, each as looked up";
    (void)Find<Kind::Image>("nothing");
    EXPECT_EQ(g_Reported.size(), 2u) << "no report without an observer";
}
} // namespace
