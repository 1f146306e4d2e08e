// The sample game's notepad through real clicks: the diary button of the side panel opens it on
// the diary page the workshop opened, the targets tab lists the level's task, and the workshop's
// map travels to the hold, whose arrival opens the next diary pages and a new task that the hold's
// chest ticks off. Each level's start selects a map of its own.
#include "game/interface/Interface.h"
#include "game/minigames/MG_Kotel.h"
#include "qe/Level.h"
#include "tests/game/minigames/CauldronSolver.h"
#include "tests/game/sample/SampleGame.h"

#include <set>

namespace hx::game::test
{
namespace
{
class Notepad : public SampleGame
{
protected:
    CInterface& Hud() { return Window()->GetInterface(); }
    CNotepad& Book() { return Hud().GetNotepad(); }
    CNotepadMap& Map() { return Book().GetMap(); }
    const CMapPage& Page() { return Map().GetPage(Map().GetCurrentPageIndex()); }
    // The used chip of the selected page that travels to the scene, or null.
    const MapChip* ChipOf(const char* scene)
    {
        for (std::int32_t i = 0; i < CMapPage::kChips; ++i)
            if (Page().GetChip(i).used && Page().GetChip(i).scene.View() == scene)
                return &Page().GetChip(i);
        return nullptr;
    }
    void OpenMap()
    {
        OpenDiary();
        Press(150, 370); // the map sticker
        ASSERT_EQ(Book().GetTab(), CNotepad::kTabMap);
        DismissTips([&] { return Map().GetHelpFrame().IsShown(); });
    }
    // Every text containing part that is not under later art (the room's own signs lie under the
    // map) reads at 4.5:1 or better, and at least one is there.
    void ExpectReadOnTheMap(const std::u16string& part, const char* where)
    {
        int found = 0;
        for (const ShownText& text : TextsOnScreen())
        {
            if (text.covered || text.text.find(part) == std::u16string::npos)
                continue;
            ++found;
            EXPECT_GE(text.contrast, 4.5) << where << ": \"" << WideToUtf8(text.text) << "\"";
        }
        EXPECT_GT(found, 0) << where << ": \"" << WideToUtf8(part) << "\" is not drawn";
    }
    void HoverChip(const MapChip& chip)
    {
        const platform::Point p =
            ToWindow(int(chip.marker.x + chip.marker.width / 2), int(chip.marker.y + chip.marker.height / 2));
        Send(platform::msg::MouseMove, 0, platform::MakeLParam(p.x, p.y));
    }
    void PressChip(const MapChip& chip)
    {
        Press(int(chip.marker.x + chip.marker.width / 2), int(chip.marker.y + chip.marker.height / 2));
    }
};

TEST_F(Notepad, TheDiaryShowsTheTaskPagesAndTravelsByTheMap)
{
    PlayLevel(0);
    if (TopScene() != "workshop")
        OpenScene("workshop");
    ASSERT_GE(Map().GetCurrentPageIndex(), 0);
    ASSERT_EQ(Page().GetName().View(), "Workshop") << "the workshop selects its map";

    OpenDiary();
    EXPECT_EQ(Book().GetTab(), CNotepad::kTabDiary);
    EXPECT_EQ(Book().GetShownPair(), 0) << "the pages the workshop opened";
    Press(540, 45); // the targets sticker
    ASSERT_EQ(Book().GetTab(), CNotepad::kTabTargets);
    ASSERT_GE(Book().GetTargetCount(), 1);
    EXPECT_EQ(Book().GetTargetId(Book().GetTargetCount() - 1), 2002) << "the workshop's task";
    EXPECT_TRUE(Book().IsTargetOpen(Book().GetTargetCount() - 1));
    Press(220, 35); // the diary sticker
    ASSERT_EQ(Book().GetTab(), CNotepad::kTabDiary);

    Press(150, 370); // the map sticker
    ASSERT_EQ(Book().GetTab(), CNotepad::kTabMap);
    DismissTips([&] { return Map().GetHelpFrame().IsShown(); });
    ASSERT_EQ(Book().GetTab(), CNotepad::kTabMap) << "closing the map's tip keeps the map";
    const MapChip* hold = ChipOf("MainTruym");
    ASSERT_NE(hold, nullptr);
    ASSERT_EQ(hold->state, MapChip::kOpen) << "the workshop revealed the hold";
    PressChip(*hold);
    EXPECT_FALSE(Book().IsOpen()) << "a location's chip closes the notepad";
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "MainTruym"; }, 300)) << "and travels there";
    SettleScript();
    EXPECT_EQ(Hud().GetMode(), CInterface::kModePlay);

    OpenDiary();
    EXPECT_EQ(Book().GetShownPair(), 1) << "the hold opened pages 3 and 4";
    Press(300, 400);
    EXPECT_EQ(Book().GetShownPair(), 0) << "back a page";
    Press(900, 400);
    EXPECT_EQ(Book().GetShownPair(), 1) << "and forward again";
    Press(540, 45);
    const std::int32_t newest = Book().GetTargetCount() - 1;
    EXPECT_EQ(Book().GetTargetId(newest), 2601) << "the hold's task";
    Press(1170, 130); // the close cross
    ASSERT_FALSE(Book().IsOpen());

    ClickObject("sea_chest");
    SettleScript();
    EXPECT_FALSE(Book().IsTargetOpen(newest)) << "the chest ticks the task off";
}
// What the map offers is read from the running game: every used chip of the page the level's start
// selected names a scene of the level, each level's page has its own background, its legend and a
// place's caption are read clearly, a closed place keeps the map up and an open one travels. The
// garden's far places open once the fountain is done.
TEST_F(Notepad, EachLevelsMapIsItsOwnAndItsOpenPlacesTravel)
{
    std::set<const CImage*> backgrounds;
    for (int level = 0; level < 3; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayLevel(level);
        const std::string start = TopScene();
        ASSERT_GE(Map().GetCurrentPageIndex(), 0) << "the level's start selects a map";
        ASSERT_TRUE(Page().IsBuilt());
        EXPECT_NE(Page().GetBackground(), nullptr);
        EXPECT_TRUE(backgrounds.insert(Page().GetBackground()).second)
            << "a picture no other level's map has";
        const MapChip* away = nullptr;
        const MapChip* closed = nullptr;
        for (std::int32_t i = 0; i < CMapPage::kChips; ++i)
        {
            const MapChip& chip = Page().GetChip(i);
            if (!chip.used)
                continue;
            EXPECT_NE(Window()->GetLevel()->FindScene(chip.scene), nullptr)
                << chip.scene.View() << " is a place of this level";
            if (chip.state == MapChip::kOpen && chip.scene.View() != start && away == nullptr)
                away = &chip;
            if (chip.state == MapChip::kClosed && closed == nullptr)
                closed = &chip;
        }
        ASSERT_NE(away, nullptr) << "somewhere to go";
        EXPECT_NE(ChipOf(start.c_str()), nullptr) << "the start is on its map";

        ASSERT_NO_FATAL_FAILURE(OpenMap());
        for (std::int32_t id : {834, 835, 836, 837})
            ExpectReadOnTheMap(Text(id), "the legend");
        HoverChip(*away);
        Frames(40);
        ExpectReadOnTheMap(std::u16string(away->caption), "a place's caption");
        if (closed != nullptr)
        {
            PressChip(*closed);
            EXPECT_TRUE(Book().IsOpen()) << "a closed place takes no press";
            EXPECT_EQ(TopScene(), start);
        }
        const std::string scene(away->scene.View());
        PressChip(*away);
        EXPECT_FALSE(Book().IsOpen());
        EXPECT_TRUE(StepUntil([&] { return TopScene() == scene; }, 300))
            << scene << ": an open place travels";
        SettleScript();
        if (level != 1)
            continue;

        const char* far[] = {"greenhouse", "games_room", "archive_hall"};
        for (const char* place : far)
        {
            ASSERT_NE(ChipOf(place), nullptr) << place;
            EXPECT_EQ(ChipOf(place)->state, MapChip::kClosed) << place << " before the fountain";
        }
        OpenScene("garden");
        ClickObject("fountain");
        ASSERT_TRUE(StepUntil(
            [&] { return TopScene() == "fountain" && Window()->GetSceneStack().IsZoomSettled(); }, 300));
        Frames(2);
        ASSERT_NE(Running<CMG_Kotel>(), nullptr);
        PlayCauldron(*this);
        ASSERT_TRUE(StepUntil([&] { return TopScene() == "garden"; }, 600));
        SettleScript();
        for (const char* place : far)
            EXPECT_EQ(ChipOf(place)->state, MapChip::kOpen) << place << " past the fountain";
        ASSERT_NO_FATAL_FAILURE(OpenMap());
        PressChip(*ChipOf("archive_hall"));
        EXPECT_TRUE(StepUntil([&] { return TopScene() == "archive_hall"; }, 300)) << "and travels";
        SettleScript();
    }
}

} // namespace
} // namespace hx::game::test
