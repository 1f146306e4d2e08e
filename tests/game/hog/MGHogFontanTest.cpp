// The fountain scene through the manager: every item played by real clicks to the block's
// completion, takes by the pointer's place, overlapping areas, the hint, leaving, and its saved
// record through the manager: mid-play, all taken and damaged.

#include "game/hog/MGHogFontan.h"

#include "game/minigames/kit/MinigameHud.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/StepSceneWorld.h"
#include "tests/game/hog/TakeFlySolver.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
using Fontan = CMGHogFontan;

// The items lie in two rows; their places form a row across the fountain higher up.
HogPoint TakeAt(int i)
{
    // Eight columns 140 apart, then a second row: item 3 is at (520, 420) and item 14, the last,
    // at (940, 560). The spacing leaves the 80-wide take areas apart.
    return {100.0f + 140.0f * float(i % 8), i < 8 ? 420.0f : 560.0f};
}
HogPoint PutAt(int i)
{
    // One row 70 apart, from x 150 for item 0 to x 1130 for item 14; the places are 40 wide, so
    // they never touch.
    return {150.0f + 70.0f * float(i), 150.0f};
}
std::vector<HogPoint> Items()
{
    std::vector<HogPoint> items;
    for (int i = 0; i < Fontan::kItemCount; ++i)
        items.push_back(TakeAt(i));
    return items;
}

std::string FontanScene(bool overlap = false)
{
    // Every item gets a take area, a carried picture, a lying picture, a clip and a place. The
    // carried picture is made 50 wide and the place 40 x 30, so a landed item can be told by its
    // changed size.
    std::string xml;
    for (int i = 0; i < Fontan::kItemCount; ++i)
    {
        const std::string n = std::to_string(i);
        // With overlap, item 1's area lies over item 0's.
        const HogPoint area = overlap && i == 1 ? TakeAt(0) : TakeAt(i);
        // Only the area moves with overlap. The pictures and clip of item 1 stay at its own point,
        // and a pointer at (100, 420) is then inside both areas.
        xml += StepArea("AreaTake" + n, area, 40) + StepImage("ObjDrag" + n, TakeAt(i), 50) +
               StepImage("ObjImg" + n, TakeAt(i), 50) + StepClip("ClipTake" + n, TakeAt(i)) +
               HogImage("PutImg" + n, PutAt(i).x, PutAt(i).y, 40, 30);
    }
    xml += HogImage("BackGround0", 640, 400, 1280, 800, "", 0, "blue");
    return xml;
}

// Fixture for the fountain scene; it names objects by kind and item number, as FontanScene does,
// and keeps no state between tests.
class FontanTest : public StepSceneWorld
{
public:
    void StartScene(bool overlap = false) { Start("MG_HogFontan", FontanScene(overlap), {}, "MG_HogFontan"); }
    Fontan* Scene() { return Get<Fontan>(); }
    // StateOf answers 0xFFFF for an id the scene lacks, so such an id counts as hidden here.
    bool Hid(const std::string& id) const { return (StateOf(id.c_str()) & qe::CSceneObject::kHidden) != 0; }
    // Takes items 0 to count - 1 in order. The count must not exceed kItemCount, since resize
    // would otherwise add points that belong to no item.
    void TakeFirst(int count)
    {
        std::vector<HogPoint> items = Items();
        items.resize(std::size_t(count));
        SolveTakeFly(*this, items);
    }
    // A landed item: gone from the scene, its carried picture on its place at the place's size,
    // its glow over.
    void ExpectLanded(int i)
    {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(Scene()->IsTaken(i)) << i;
        EXPECT_TRUE(Hid("ObjImg" + n)) << i;
        EXPECT_TRUE(Hid("ClipTake" + n)) << i;
        EXPECT_FALSE(Hid("ObjDrag" + n)) << i;
        EXPECT_FALSE(Hid("PutImg" + n)) << i;
        const qe::CSceneObject* carried = Object(("ObjDrag" + n).c_str());
        EXPECT_EQ(carried->GetPosition().x, PutAt(i).x) << i;
        EXPECT_EQ(carried->GetPosition().y, PutAt(i).y) << i;
        // 40 x 30 is the size of the place; the carried picture started at 50 x 50, so this holds
        // only once it has been resized.
        EXPECT_EQ(carried->GetSize().x, 40.0f) << i;
        EXPECT_EQ(carried->GetSize().y, 30.0f) << i;
    }
};

TEST_F(FontanTest, ItTakesTheHudInModeSevenWithTheSkipNeverArmed)
{
    StartScene();
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_EQ(m_Hud.tip, Fontan::kTipId);
    EXPECT_FALSE(m_Hud.armed);
    EXPECT_FALSE(m_Hud.skipShown);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_EQ(m_Hud.panel.GetMinigame(), Scene());
    EXPECT_TRUE(Hid("ObjDrag0"));
    EXPECT_FALSE(Hid("PutImg0"));
    EXPECT_TRUE(Hid("ClipTake0"));
}

TEST_F(FontanTest, TheSolverTakesEveryItemAndTheBlockCompletesOnce)
{
    StartScene();
    SolveTakeFly(*this, Items());
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    // Exactly one "click" for each item and no other sound, so an extra or missing take changes
    // the list.
    EXPECT_EQ(m_Hud.sounds, std::vector<std::string>(std::size_t(Fontan::kItemCount), "click"));
    for (int i = 0; i < Fontan::kItemCount; ++i)
    {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(Hid("ObjDrag" + n)) << "the carried pictures go, the places stay " << i;
        EXPECT_FALSE(Hid("PutImg" + n)) << i;
        EXPECT_TRUE(Hid("ObjImg" + n)) << i;
    }
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(FontanTest, AClickTakesWhatLiesUnderThePointersLastMove)
{
    StartScene();
    // The pointer is left on item 3 while the press is made at (640, 700), far from any item. Item
    // 3 is taken all the same, because a press looks at where the last move ended.
    Move(int(TakeAt(3).x), int(TakeAt(3).y));
    EXPECT_FALSE(Down(640, 700)) << "a take leaves the press to the scene";
    Up(640, 700);
    EXPECT_TRUE(Scene()->IsTaken(3));
    EXPECT_TRUE(Scene()->IsFlying(3));
    EXPECT_TRUE(Hid("ObjImg3"));
    EXPECT_FALSE(Hid("ObjDrag3"));
    EXPECT_FALSE(Hid("ClipTake3"));
    EXPECT_EQ(Scene()->GetRemaining(), Fontan::kItemCount - 1);
    // The reverse case: the pointer rests on nothing and the press point is on item 4, which must
    // stay.
    Move(640, 700);
    Down(int(TakeAt(4).x), int(TakeAt(4).y));
    EXPECT_FALSE(Scene()->IsTaken(4)) << "the press point itself is not looked at";
    // Long enough for the flight to end; until then the item counts as taken and flying at once.
    Wait(4000);
    ExpectLanded(3);
    EXPECT_FALSE(Scene()->IsFlying(3));
}

TEST_F(FontanTest, OneClickTakesEveryItemUnderThePointer)
{
    StartScene(true);
    // Both areas lie under the pointer, so one click starts two takes, with a sound for each.
    Click(TakeAt(0).x, TakeAt(0).y);
    EXPECT_TRUE(Scene()->IsTaken(0));
    EXPECT_TRUE(Scene()->IsTaken(1));
    EXPECT_EQ(Scene()->GetRemaining(), Fontan::kItemCount - 2);
    EXPECT_EQ(m_Hud.sounds.size(), 2u);
}

TEST_F(FontanTest, TheHintNamesUntakenItemsAndTheCornerGlowsOne)
{
    StartScene();
    TakeFirst(Fontan::kItemCount - 1);
    EXPECT_FALSE(PrizeShown());
    // With a single item left, repeated calls have to name that item every time, whichever way the
    // hint picks among several.
    for (int k = 0; k < 5; ++k)
        EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "ObjImg14");
    EXPECT_EQ(Scene()->GetAnchorObject(), Object("BackGround0"));
    EXPECT_TRUE(Down(1200, 700)) << "the hint corner answers with a glow";
    EXPECT_EQ(Scene()->GetHintTargets().GetGlowing(), 14);
    EXPECT_EQ(m_Hud.hintUses, 1);
    EXPECT_TRUE(Down(kOnHintButtonX, kOnHintButtonY))
        << "on the drawn button, outside both parts of the corner";
    EXPECT_EQ(m_Hud.hintUses, 2);
    EXPECT_FALSE(Down(1030, 700)) << "beside the button and the corner";
    Click(TakeAt(14).x, TakeAt(14).y);
    // The item is dropped from the hint as soon as it is taken, without waiting for its flight to
    // end.
    EXPECT_EQ(Scene()->GetHintObject(""), nullptr);
    EXPECT_FALSE(Down(1200, 700)) << "nothing left to glow";
}

TEST_F(FontanTest, LeavingGivesTheModeBackAndShowsThePanel)
{
    StartScene();
    TakeFirst(2);
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_TRUE(m_Hud.panelShown);
    Show("MG_HogFontan");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    // Taken items survive the trip to the hall: the first two stay taken and the third is still
    // free.
    EXPECT_TRUE(Scene()->IsTaken(1));
    EXPECT_FALSE(Scene()->IsTaken(2));
}

TEST_F(FontanTest, ASaveMidPlayRestoresTheTakenItemsAsTheyLookInPlay)
{
    StartScene();
    TakeFirst(5);
    const std::vector<std::uint8_t> saved = SaveMinigames();
    // Four leading bytes and four for each item: 4 + 4 * 15 = 64.
    ASSERT_EQ(saved.size(), 4u + 4u * Fontan::kItemCount);
    NewLevel();
    ASSERT_TRUE(LoadMinigames(saved));
    // No frames are stepped after the load, so the saved items must be put on their places by the
    // load itself and not by a new flight.
    for (int i = 0; i < 5; ++i)
        ExpectLanded(i);
    EXPECT_FALSE(Scene()->IsTaken(5));
    EXPECT_EQ(Scene()->GetRemaining(), Fontan::kItemCount - 5);
    std::vector<HogPoint> rest = Items();
    // Removes the five restored items, so the solver clicks only items 5 to 14 and the scene has
    // to complete with both groups together.
    rest.erase(rest.begin(), rest.begin() + 5);
    SolveTakeFly(*this, rest);
    EXPECT_TRUE(PrizeShown());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Hid("PutImg" + std::to_string(i))) << "the finished picture keeps its places " << i;
}

TEST_F(FontanTest, ARecordWithEveryItemTakenCompletesOnTheSecondUpdate)
{
    StartScene();
    std::vector<std::uint8_t> saved = SaveMinigames();
    // Starts past the four leading bytes and sets the first byte of each item's four, which marks
    // all of them taken in a record saved before any take.
    for (std::size_t at = 4; at < saved.size(); at += 4)
        saved[at] = 1;
    NewLevel();
    ASSERT_TRUE(LoadMinigames(saved));
    Step();
    // After the first update the minigame is still there; completion comes with the updates that
    // follow.
    EXPECT_NE(Scene(), nullptr);
    Step();
    Step();
    EXPECT_TRUE(PrizeShown());
}

TEST_F(FontanTest, AShortRecordIsRefusedAndChangesNothing)
{
    StartScene();
    TakeFirst(3);
    std::vector<std::uint8_t> saved = SaveMinigames();
    // Of the 64 bytes, the cuts keep 63 (the last entry a byte short), 60 (the last entry gone), 8
    // (one item) and 4 (no item at all).
    for (std::size_t cut : {saved.size() - 1, saved.size() - 4, std::size_t(8), std::size_t(4)})
    {
        SCOPED_TRACE(cut);
        NewLevel();
        EXPECT_FALSE(
            LoadMinigames(std::vector<std::uint8_t>(saved.begin(), saved.begin() + std::ptrdiff_t(cut))));
        // The two longer cuts still hold whole entries for the three taken items, yet none may be
        // applied: the record is taken entirely or not at all.
        EXPECT_FALSE(Scene()->IsTaken(0));
        EXPECT_EQ(Scene()->GetRemaining(), Fontan::kItemCount);
        EXPECT_FALSE(Hid("ObjImg0"));
    }
}
} // namespace
} // namespace hx::game::test
