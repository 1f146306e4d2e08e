// The list scene played through the manager: block arguments, which item a click finds (click
// areas, group "object" children, the toggle bit, found items), the flight and the completion
// panel with its rewards, leaving through the list panel, the miss penalty, the hint pick, and the
// save record through the manager's save and load.

#include "game/hog/Hog.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/MinigameHud.h"
#include "qe/StateWriter.h"
#include "tests/game/hog/HogListSolver.h"
#include "tests/game/hog/HogWorld.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace hx::game::test
{
namespace
{
using Arguments = std::vector<std::pair<std::string, std::string>>;

// Twelve items of list 1: "hog1_key" clicked through its area "hog1_key*", the group "hog1_cup"
// through its child "object", the area "hog1_spot", nine images; entry k stands at Item(k).
HogPoint Item(int k)
{
    return {100.0f + 150.0f * float(k % 6), 100.0f + 200.0f * float(k / 6)};
}

const char* const kIds[12] = {"hog1_key", "hog1_cup", "hog1_spot", "hog1_a", "hog1_b", "hog1_c",
                              "hog1_d",   "hog1_e",   "hog1_f",    "hog1_g", "hog1_h", "hog1_i"};

// The click area of the key stands below its picture.
constexpr HogPoint kKeyArea = {100.0f, 180.0f};

std::string ListScene(int flagsOfA = 0, int count = 12)
{
    std::string xml;
    for (int k = 0; k < count; ++k)
    {
        const HogPoint at = Item(k);
        const std::string id = kIds[k];
        const std::string hint = std::to_string(5001 + k);
        if (k == 0)
            xml += HogImage(id, at.x, at.y, 60, 60, hint) +
                   HogArea(id + "*", kKeyArea.x - 20, kKeyArea.y - 20, kKeyArea.x + 20, kKeyArea.y + 20);
        else if (k == 1)
            xml += HogGroup(id, HogImage("object", at.x, at.y, 60, 60), hint);
        else if (k == 2)
            xml += HogArea(id, at.x - 30, at.y - 30, at.x + 30, at.y + 30, hint);
        else
            xml += HogImage(id, at.x, at.y, 60, 60, hint, k == 3 ? flagsOfA : 0);
    }
    // Another list's item and a starred image never join the list.
    xml += HogImage("hog2_x", 1000, 500, 60, 60, "6000") + HogImage("hog1_y*", 1100, 500, 60, 60);
    xml += HogGroup("rew_a", HogImage("__inv", 0, 0, 40, 40, "", 2), "7001");
    xml += HogGroup("rew_b", HogImage("__inv", 0, 0, 40, 40, "", 2), "7002");
    xml += HogArea("leave", 1200, 20, 1260, 60);
    return xml;
}

const Arguments kArguments = {
    {"leave_area", "leave"}, {"index", "1"}, {"prev_scene", "hall"}, {"item1", "rew_a"}, {"item2", "rew_b"}};

std::vector<HogPoint> Solution(int count = 12)
{
    std::vector<HogPoint> points;
    for (int k = 0; k < count; ++k)
        points.push_back(k == 0 ? kKeyArea : Item(k));
    return points;
}

const HogPoint kButton = {hogworld::kButtonX, hogworld::kButtonY};

class HogList : public HogWorld
{
public:
    void StartList(const Arguments& arguments = kArguments, int flagsOfA = 0, int count = 12)
    {
        Start("hog", ListScene(flagsOfA, count), arguments);
    }
    CHog& Scene()
    {
        auto* scene = Get<CHog>();
        EXPECT_NE(scene, nullptr);
        return *scene;
    }
    const HogItemList& List() { return Scene().GetList(); }
    int Requests() const { return m_Owner.requests; }
};

TEST_F(HogList, ArgumentKeysAreMatchedAnywhereInTheKeyInTheirOrder)
{
    struct Case
    {
        Arguments arguments;
        int index;
        bool leave;
        bool previous;
        int rewards;
    } const cases[] = {
        {{{"item_index", "1"}}, 1, false, false, 0},                    // "index" before the rewards
        {{{"my_leave_area_2", "leave"}}, 0, true, false, 0},            // "leave_area" inside the key
        {{{"index", "x7"}, {"prev_scene", "hall"}}, 0, false, true, 0}, // no leading digits: 0
        {{{"prev_scene", "nowhere"}, {"item1", "rew_a"}}, 0, false, false, 1},
        {{{"item2", "rew_b"}, {"colour", "red"}}, 0, false, false, 1}, // only the second reward
        {{{"item1", "missing"}}, 0, false, false, 0},                  // no such object
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.front().first);
        StartList(c.arguments);
        EXPECT_EQ(Scene().GetListIndex(), c.index);
        EXPECT_EQ(Scene().GetLeaveObject() != nullptr, c.leave);
        EXPECT_EQ(Scene().GetPreviousScene() != nullptr, c.previous);
        EXPECT_EQ(List().GetRewardCount(), c.rewards);
        EXPECT_EQ(List().GetEntryCount(), c.index == 1 ? 12 : 0);
        TearDown();
    }
}

TEST_F(HogList, TheListTakesTheItemsOfItsIndexInDrawOrderWithTheirNames)
{
    // An earlier puzzle's skip, still shown on the bar.
    m_Hud.skipShown = true;
    StartList();
    ASSERT_EQ(List().GetEntryCount(), 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_STREQ(List().GetItem(k)->GetId().c_str(), kIds[k]) << k;
    // Without a string table every hint number shows the table's miss text.
    EXPECT_NE(List().GetName(0), nullptr);
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    // The names stand in the bar: no title of an earlier puzzle is left over them.
    EXPECT_EQ(m_Hud.title, CMinigameHud::kNoText);
    // Nor its skip, which would complete the list without leaving it.
    EXPECT_FALSE(m_Hud.skipShown);
}

TEST_F(HogList, TheSolverFindsEveryItemAndTheButtonHandsOverTheRewards)
{
    StartList();
    const int before = Requests();
    std::vector<HogPoint> items = Solution();
    const HogPoint last = items.back();
    items.pop_back();
    for (const HogPoint& item : items)
    {
        EXPECT_TRUE(Click(item.x, item.y));
        Wait(100);
    }
    EXPECT_FALSE(List().IsPanelShown());
    EXPECT_TRUE(Click(last.x, last.y));
    // The twelfth find shows the panel at once, while its flight still runs.
    EXPECT_TRUE(List().IsPanelShown());
    EXPECT_TRUE(List().IsFlying());
    EXPECT_EQ(Requests() - before, 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(List().IsFound(k)) << k;
    // Image and group items leave the scene's drawing at the find.
    EXPECT_NE(StateOf("hog1_a") & qe::CSceneObject::kDisabled, 0);
    EXPECT_NE(StateOf("hog1_cup") & qe::CSceneObject::kDisabled, 0);
    Wait(1100);
    EXPECT_FALSE(List().IsFlying());

    // Off the button the press closes nothing.
    EXPECT_FALSE(Click(900, 600));
    EXPECT_TRUE(List().IsPanelShown());
    const int requests = Requests();
    EXPECT_FALSE(Click(kButton.x, kButton.y));
    EXPECT_EQ(Requests(), requests);
    EXPECT_EQ(m_Hud.inventory, (std::vector<std::string>{"rew_a", "rew_b"}));
    EXPECT_TRUE(List().IsClosing());
    Wait(500);
    EXPECT_FALSE(PrizeShown());
    EXPECT_TRUE(m_Hud.opened.empty());
    Wait(700);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.opened, std::vector<std::string>{"hall"});
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
}

TEST_F(HogList, ThePlainSolverPlaysTheSceneToItsBlock)
{
    StartList();
    EXPECT_TRUE(SolveHogList(*this, Solution(), kButton));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(HogList, AListOfFewerItemsCompletesWhenTheyAreFound)
{
    StartList(kArguments, 0, 4);
    EXPECT_EQ(List().GetEntryCount(), 4);
    EXPECT_TRUE(SolveHogList(*this, Solution(4), kButton));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(HogList, AClickFindsTheLowestUnfoundItemUnderItsShape)
{
    // The key's picture is not its click shape; its area is.
    StartList();
    EXPECT_FALSE(Click(Item(0).x, Item(0).y));
    EXPECT_FALSE(List().IsFound(0));
    EXPECT_TRUE(Click(kKeyArea.x, kKeyArea.y));
    EXPECT_TRUE(List().IsFound(0));
    // A second click on a found item is a miss; so are other lists' items and starred ones.
    EXPECT_FALSE(Click(kKeyArea.x, kKeyArea.y));
    EXPECT_FALSE(Click(1000, 500));
    EXPECT_FALSE(Click(1100, 500));
    EXPECT_EQ(List().GetFoundCount(), 1);
}

TEST_F(HogList, AnItemWithTheToggleBitCannotBeFoundUntilTheBitIsCleared)
{
    StartList(kArguments, 1);
    EXPECT_FALSE(Click(Item(3).x, Item(3).y));
    EXPECT_FALSE(List().IsFound(3));
    Object("hog1_a")->SetState(0);
    EXPECT_TRUE(Click(Item(3).x, Item(3).y));
    EXPECT_TRUE(List().IsFound(3));
}

TEST_F(HogList, AReplacedFlightLeavesItsItemHidden)
{
    StartList();
    EXPECT_TRUE(Click(Item(2).x, Item(2).y)); // the area item flies as itself
    Wait(200);
    EXPECT_EQ(StateOf("hog1_spot") & qe::CSceneObject::kHidden, 0);
    EXPECT_TRUE(Click(Item(4).x, Item(4).y));
    EXPECT_NE(StateOf("hog1_spot") & qe::CSceneObject::kHidden, 0);
    EXPECT_NE(StateOf("hog1_spot") & qe::CSceneObject::kDisabled, 0);
}

TEST_F(HogList, TheListPanelBelowItsTopFiftyPixelsLeavesUnsolved)
{
    StartList();
    EXPECT_TRUE(Click(Item(4).x, Item(4).y));
    const int requests = Requests();
    // The panel is 150 high: 650..699 is its top, 700 and below leave.
    EXPECT_FALSE(Click(640, 699));
    EXPECT_TRUE(m_Hud.opened.empty());
    EXPECT_EQ(m_Hud.pops, 0);
    EXPECT_TRUE(Click(640, 700));
    EXPECT_EQ(m_Hud.opened, std::vector<std::string>{"hall"});
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(Requests(), requests + 1);
    // Leaving keeps the list; coming back runs it on.
    Show("hall");
    Show("puzzle");
    Step();
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    EXPECT_TRUE(List().IsFound(4));
    EXPECT_FALSE(PrizeShown());
}

TEST_F(HogList, WithoutAPreviousSceneALeaveClickStaysInTheScene)
{
    StartList({{"index", "1"}});
    EXPECT_TRUE(Click(640, 750));
    EXPECT_TRUE(m_Hud.opened.empty());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(HogList, RightPressesAreTakenAndMovesNever)
{
    StartList();
    EXPECT_TRUE(m_Manager->OnRButtonDown(10, 10));
    EXPECT_FALSE(Move(Item(4).x, Item(4).y));
}

TEST_F(HogList, FiveQuickMissesStartThePenaltyForFiveSeconds)
{
    struct Case
    {
        std::vector<int> gaps; // ms before each miss after the first
        bool running;
        int count;
    } const cases[] = {
        {{400, 400, 400, 400}, true, 5},
        {{400, 400, 400, 600}, false, 1}, // a pause restarts the count
        {{500, 500, 500, 500}, true, 5},  // 500 ms is still quick
        {{400, 400, 400}, false, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gaps.size() * 1000 + std::size_t(c.gaps.back()));
        StartList();
        CCursorManager::Instance().SetCursorHidden(false);
        m_Hud.inputBlocked = false;
        EXPECT_FALSE(Click(900, 600));
        for (int gap : c.gaps)
        {
            Step(gap);
            EXPECT_FALSE(Click(900, 600));
        }
        EXPECT_EQ(List().GetPenalty().IsRunning(), c.running);
        EXPECT_EQ(List().GetPenalty().GetMissCount(), c.count);
        EXPECT_EQ(m_Hud.inputBlocked, c.running);
        EXPECT_EQ(CCursorManager::Instance().IsCursorHidden(), c.running);
        TearDown();
    }
}

TEST_F(HogList, ThePenaltyEndsAfterFiveSecondsAndQuickMissesDoNotExtendIt)
{
    StartList();
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FALSE(Click(900, 600));
        Step(100);
    }
    ASSERT_TRUE(List().GetPenalty().IsRunning());
    // Misses while it runs neither restart nor extend it.
    for (int i = 0; i < 10; ++i)
    {
        Click(900, 600);
        Step(100);
    }
    EXPECT_EQ(List().GetPenalty().GetMissCount(), 5);
    Wait(5000 - 1000 - 100 - 32);
    EXPECT_TRUE(List().GetPenalty().IsRunning());
    Wait(64);
    EXPECT_FALSE(List().GetPenalty().IsRunning());
    EXPECT_FALSE(m_Hud.inputBlocked);
    EXPECT_FALSE(CCursorManager::Instance().IsCursorHidden());
    // The scene is played on with the cursor hidden meanwhile.
    EXPECT_TRUE(Click(Item(5).x, Item(5).y));
}

TEST_F(HogList, AFindOrALeaveEndsTheMissCount)
{
    StartList();
    for (int i = 0; i < 4; ++i)
        Click(900, 600);
    EXPECT_EQ(List().GetPenalty().GetMissCount(), 4);
    EXPECT_TRUE(Click(Item(5).x, Item(5).y));
    EXPECT_EQ(List().GetPenalty().GetMissCount(), 0);
    for (int i = 0; i < 4; ++i)
        Click(900, 600);
    EXPECT_TRUE(Click(640, 760));
    EXPECT_EQ(List().GetPenalty().GetMissCount(), 0);
}

TEST_F(HogList, TheHintPointsAtUnfoundItemsThenAtTheLeaveObject)
{
    StartList(kArguments, 0, 3);
    for (int round = 0; round < 20; ++round)
    {
        qe::CSceneObject* hint = Scene().GetHintObject("");
        ASSERT_NE(hint, nullptr);
        // The group item is pointed at through its "object" child.
        EXPECT_TRUE(hint == List().GetItem(0) || hint == List().GetItem(2) ||
                    hint->GetId().CompareText("object") == 0);
    }
    EXPECT_TRUE(Click(kKeyArea.x, kKeyArea.y));
    EXPECT_TRUE(Click(Item(2).x, Item(2).y));
    for (int round = 0; round < 10; ++round)
        EXPECT_STREQ(Scene().GetHintObject("")->GetId().c_str(), "object");
    EXPECT_TRUE(Click(Item(1).x, Item(1).y));
    EXPECT_STREQ(Scene().GetHintObject("")->GetId().c_str(), "leave");
}

TEST_F(HogList, ItemsTheSceneStartsFoundCountSoTheHintNeverSpins)
{
    // Every item marked found by the scene data: the hint must not wait for an unfound one.
    std::string xml;
    for (int k = 3; k < 12; ++k)
        xml += HogImage(kIds[k], Item(k).x, Item(k).y, 60, 60, "", 4);
    xml += HogArea("leave", 1200, 20, 1260, 60);
    Start("hog", xml, kArguments);
    EXPECT_EQ(List().GetFoundCount(), 9);
    EXPECT_STREQ(Scene().GetHintObject("")->GetId().c_str(), "leave");
}

TEST_F(HogList, TheSaveRecordIsTaggedAndVersioned)
{
    StartList();
    EXPECT_TRUE(Click(Item(4).x, Item(4).y));
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    // The count, then "Hog" (96 bytes), 4, the panel flag and twelve found flags.
    ASSERT_EQ(bytes.size(), 4u + 96u + 4u + 52u);
    const auto intAt = [&](std::size_t at) {
        return std::int32_t(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24));
    };
    EXPECT_EQ(intAt(0), 1);
    EXPECT_EQ(intAt(100), 4);
    EXPECT_EQ(intAt(104), 0);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(intAt(108 + 4 * std::size_t(k)), k == 4 ? 1 : 0) << k;
}

TEST_F(HogList, ALoadedGameRestoresTheFoundItemsAndPlaysOn)
{
    StartList();
    const std::vector<HogPoint> solution = Solution();
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(Click(solution[std::size_t(k)].x, solution[std::size_t(k)].y));
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    EXPECT_EQ(List().GetFoundCount(), 5);
    // The found area item is out of the scene, although its flight never ended before the save.
    EXPECT_NE(StateOf("hog1_spot") & qe::CSceneObject::kHidden, 0);
    EXPECT_FALSE(Click(solution[2].x, solution[2].y));
    EXPECT_TRUE(SolveHogList(*this, std::vector<HogPoint>(solution.begin() + 5, solution.end()), kButton));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(HogList, ALoadWithEverythingFoundAndNoPanelCompletesAtOnce)
{
    StartList();
    std::vector<std::uint8_t> bytes = SaveMinigames();
    for (int k = 0; k < 12; ++k)
        bytes[108 + 4 * std::size_t(k)] = 1;
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    Step();
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.opened, std::vector<std::string>{"hall"});
}

TEST_F(HogList, ADamagedOrShortRecordIsRefused)
{
    StartList();
    EXPECT_TRUE(Click(Item(4).x, Item(4).y));
    const std::vector<std::uint8_t> good = SaveMinigames();
    struct Case
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        std::size_t cut;
    } const cases[] = {
        {"another tag", 12, 'X', 0},
        {"another version", 100, 5, 0},
        {"cut in the tag", 0, 0, 60},
        {"cut in the flags", 0, 0, 130},
        {"cut before the last flag", 0, 0, good.size() - 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        if (c.cut != 0)
            bytes.resize(c.cut);
        else
            bytes[c.at] = c.value;
        NewLevel();
        EXPECT_FALSE(LoadMinigames(bytes));
        EXPECT_EQ(List().GetFoundCount(), 0);
    }
}

TEST_F(HogList, ThePanelImageIsDrawnAcrossTheBottomUntilTheListIsDone)
{
    StartList();
    std::vector<std::uint32_t> frame = DrawFrame();
    EXPECT_EQ(At(frame, 10, 780) & 0xFFFFFFu, 0x404040u);
    EXPECT_EQ(At(frame, 1270, 660) & 0xFFFFFFu, 0x404040u);
    EXPECT_TRUE(SolveHogList(*this, Solution(), kButton));
    frame = DrawFrame();
    EXPECT_NE(At(frame, 10, 780) & 0xFFFFFFu, 0x404040u);
}

// The shade covers the whole screen: right of the panel and below it the list panel is as dark as
// beside it.
TEST_F(HogList, TheCompletionPanelDimsTheWholeScreen)
{
    StartList(kArguments, 0, 1);
    EXPECT_TRUE(Click(kKeyArea.x, kKeyArea.y));
    Wait(1100);
    ASSERT_TRUE(List().IsPanelShown());
    const std::vector<std::uint32_t> frame = DrawFrame();
    const std::uint32_t inside = At(frame, 500, 700) & 0xFFFFFFu;
    EXPECT_LT(inside & 0xFFu, 0x40u) << "the shade darkens the list panel";
    for (const HogPoint& at : {HogPoint{1200, 700}, HogPoint{500, 790}, HogPoint{1270, 795}})
        EXPECT_EQ(At(frame, at.x, at.y) & 0xFFFFFFu, inside) << at.x << ", " << at.y;
}

TEST_F(HogList, TheCompletionPanelStandsInTheMiddleOfTheScreenWithItsHoveredButton)
{
    StartList(kArguments, 0, 1);
    EXPECT_TRUE(Click(kKeyArea.x, kKeyArea.y));
    Wait(1100);
    const std::vector<std::uint32_t> frame = DrawFrame();
    // The background's brown, as drawn: its box's middle is the screen's.
    int left = kDesignWidth, right = -1, top = kDesignHeight, bottom = -1;
    for (int y = 0; y < kDesignHeight; ++y)
        for (int x = 0; x < kDesignWidth; ++x)
            if ((At(frame, x, y) & 0xFFFFFFu) == 0x806040u)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the background is drawn";
    EXPECT_EQ(right - left + 1, 400);
    EXPECT_NEAR((left + right + 1) / 2.0, 640.0, 1.0);
    EXPECT_NEAR((top + bottom + 1) / 2.0, 400.0, 1.0);
    // The button's first frame, where the solvers press it.
    EXPECT_EQ(At(frame, int(kButton.x), int(kButton.y)) & 0xFFFFFFu, 0x00FF00u);
    Move(int(kButton.x), int(kButton.y));
    EXPECT_TRUE(List().GetPanel().IsHovered());
    Move(700, 500);
    EXPECT_FALSE(List().GetPanel().IsHovered());
}

// A room's way out is a script opening another scene: the list gives the HUD mode back then too,
// once, with the penalty's hidden pointer, and takes it again when the scene is shown again.
TEST_F(HogList, AScriptThatLeavesTheSceneGetsTheModeBackOnce)
{
    StartList();
    EXPECT_EQ(m_Hud.tip, CHog::kTipId) << "the bar says what to do";
    for (int i = 0; i < 5; ++i)
    {
        Click(900, 600);
        Step(100);
    }
    ASSERT_TRUE(CCursorManager::Instance().IsCursorHidden());
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.tip, CMinigameHud::kNoText);
    EXPECT_FALSE(CCursorManager::Instance().IsCursorHidden());
    EXPECT_FALSE(m_Hud.inputBlocked);
    Show("puzzle");
    Step();
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    EXPECT_EQ(m_Hud.tip, CHog::kTipId);
    // Left by the list itself, the scene change that follows gives nothing back a second time.
    EXPECT_TRUE(Click(640, 760));
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(m_Hud.pops, 2);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    // Nor does the completion's return.
    Show("puzzle");
    Step();
    EXPECT_TRUE(SolveHogList(*this, Solution(), kButton));
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(m_Hud.pops, 3);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}
} // namespace
} // namespace hx::game::test
