// The two-stage picture scene through the manager: both stages played by real clicks to the
// block's completion, the stage switch, drops off their place flying back, group reveals one a
// frame, the preview fade, overlapping pick areas, the hint corner and leaving.

#include "game/hog/MGHogPlotUtka.h"

#include "game/minigames/kit/MinigameHud.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/PlotUtkaSolver.h"
#include "tests/game/hog/StepSceneWorld.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
using Utka = CMGHogPlotUtka;

// Pictures 0 to 6 form the row of the first stage, 7 to 19 belong to the second. The same table
// feeds the scene's XML and the clicks of the tests, so both have to change together.
PlotUtkaLayout MakeLayout()
{
    PlotUtkaLayout at;
    for (int i = 0; i < Utka::kRowCount; ++i)
    {
        at.pick[std::size_t(i)] = {150.0f + 130.0f * float(i), 300.0f};
        // These places stand apart at x 1000 because the row does not fly to them: a clicked row
        // picture lands at Utka::SlotOf.
        at.put[std::size_t(i)] = {1000.0f, 120.0f + 60.0f * float(i)};
    }
    for (int k = 0; k < 13; ++k)
    {
        // Seven to a line, 160 apart, the first line at y 470 and the rest at 610. For k = 8,
        // picture 15, that gives {260, 610}.
        at.pick[std::size_t(7 + k)] = {100.0f + 160.0f * float(k % 7), k < 7 ? 470.0f : 610.0f};
        at.put[std::size_t(7 + k)] = {80.0f + 70.0f * float(k), 170.0f};
    }
    return at;
}
const PlotUtkaLayout kAt = MakeLayout();

// With overlap, picture 8's pick area lies over picture 7's.
std::string UtkaScene(bool overlap = false)
{
    std::string xml;
    for (int i = 0; i < Utka::kPictureCount; ++i)
    {
        const std::string n = std::to_string(i);
        const HogPoint pick = kAt.pick[std::size_t(i)];
        const HogPoint put = kAt.put[std::size_t(i)];
        // Overlap moves only the pick area of picture 8. Its pictures, clip and place stay where
        // they were, so what is seen and what is clicked differ on purpose.
        xml += StepArea("ObjArea" + n, overlap && i == 8 ? kAt.pick[7] : pick, 35) +
               StepArea("AreaPut" + n, put, 30) + StepImage("ObjDrag" + n, pick, 50) +
               StepImage("ObjPic" + n, pick, 50) + StepClip("ClipEf" + n, pick) +
               HogImage("PicPut" + n, put.x, put.y, 40, 40);
    }
    xml += HogImage("KeyUtka", 1200, 60, 40, 40);
    xml += HogImage("fon", 640, 400, 1280, 800, "", 0, "blue");
    return xml;
}

class UtkaTest : public StepSceneWorld
{
public:
    void StartScene(bool overlap = false) { Start("MG_HogPlot1", UtkaScene(overlap), {}, "MG_HogPlot1"); }
    Utka* Scene() { return Get<Utka>(); }
    bool Hid(const std::string& id) const { return (StateOf(id.c_str()) & qe::CSceneObject::kHidden) != 0; }
    HogPoint Pick(int i) const { return kAt.pick[std::size_t(i)]; }
    HogPoint Put(int i) const { return kAt.put[std::size_t(i)]; }
    // Clicks the whole row without waiting for each flight, then waits once for all of them. A
    // failed ASSERT leaves only this helper, so the calling test still runs on.
    void PlayRow()
    {
        for (int i = 0; i < Utka::kRowCount; ++i)
            Click(Pick(i).x, Pick(i).y);
        Wait(kAt.settleMs);
        ASSERT_EQ(Scene()->GetStage(), 1);
    }
    // Picked and dropped with no frame between, so the drops land in the same frame.
    void CarryWithoutFrames(int i)
    {
        // Each press is preceded by a move to the same point, so that the pointer's place and the
        // press agree. No Step may be added here, or two carries would no longer fall in one
        // frame.
        Move(int(Pick(i).x), int(Pick(i).y));
        ASSERT_TRUE(Down(int(Pick(i).x), int(Pick(i).y)));
        Move(int(Put(i).x), int(Put(i).y));
        ASSERT_TRUE(Down(int(Put(i).x), int(Put(i).y)));
        ASSERT_TRUE(Scene()->IsInPlace(i));
    }
};

TEST_F(UtkaTest, ItTakesTheHudTheStandardWayButLeavesTheHintButtonOn)
{
    StartScene();
    ASSERT_NE(Scene(), nullptr);
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    EXPECT_EQ(m_Hud.title, Utka::kTitleFirst);
    EXPECT_TRUE(m_Hud.hintEnabled);
    EXPECT_TRUE(m_Hud.armed);
    EXPECT_TRUE(m_Hud.skipShown);
    EXPECT_TRUE(Hid("ObjDrag0"));
    EXPECT_TRUE(Hid("PicPut9"));
    EXPECT_TRUE(Hid("ClipEf3"));
    EXPECT_FALSE(Hid("ObjPic19"));
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "PicPut13");
    // Only the seven row pictures are hinted at first; the others join when the second stage
    // starts.
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), Utka::kRowCount);
}

TEST_F(UtkaTest, TheSolverPlaysBothStagesAndTheBlockCompletesOnce)
{
    StartScene();
    EXPECT_TRUE(SolvePlotUtka(*this, kAt));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.title, Utka::kTitleSecond);
    // Nothing may stay held by the manager once the block is complete.
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    for (int i = 0; i < Utka::kRowCount; ++i)
        EXPECT_TRUE(Hid("ObjDrag" + std::to_string(i))) << "each row picture left the row " << i;
    for (int i = Utka::kRowCount; i < Utka::kPictureCount; ++i)
        EXPECT_FALSE(Hid("PicPut" + std::to_string(i))) << i;
    // Leaving a finished scene must not give the mode back a second time, so the count of pops
    // stays at one.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(UtkaTest, TheRowFliesToItsSlotsAndTheSecondStageRebuildsTheHints)
{
    StartScene();
    EXPECT_TRUE(Click(Pick(2).x, Pick(2).y));
    EXPECT_TRUE(Scene()->IsFlying(2));
    EXPECT_TRUE(Hid("ObjPic2"));
    // The hint goes with the click and not with the landing: six are left while picture 2 is still
    // flying.
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), Utka::kRowCount - 1);
    EXPECT_FALSE(Click(Pick(9).x, Pick(9).y)) << "no later picture before the row is in place";
    Wait(kAt.settleMs);
    EXPECT_TRUE(Scene()->IsInPlace(2));
    EXPECT_EQ(Scene()->GetCarriedPosition(2).x, Utka::SlotOf(2).x);
    EXPECT_EQ(Scene()->GetCarriedPosition(2).y, Utka::SlotOf(2).y);
    EXPECT_FALSE(Hid("ObjDrag2"));
    EXPECT_TRUE(Hid("ClipEf2")) << "its glow has run";
    EXPECT_EQ(Scene()->GetStage(), 0);
    // The loop clicks picture 2 again although it is already in its slot. That click must do no
    // harm, and the other six complete the stage.
    for (int i = 0; i < Utka::kRowCount; ++i)
        Click(Pick(i).x, Pick(i).y);
    Wait(kAt.settleMs);
    EXPECT_EQ(Scene()->GetStage(), 1);
    EXPECT_EQ(m_Hud.title, Utka::kTitleSecond);
    // The list is rebuilt for the second stage: 20 pictures less the 7 of the row leaves 13.
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), Utka::kPictureCount - Utka::kRowCount);
}

TEST_F(UtkaTest, ADropOffItsPlaceFliesBackAndIsPickedAgainOnlyOnceHome)
{
    StartScene();
    PlayRow();
    // Two kinds of miss: a point away from the places, and the place of another picture, which
    // must not accept picture 10 either.
    for (HogPoint off : {HogPoint{640, 650}, Put(11)})
    {
        SCOPED_TRACE(off.x);
        // Emptied on each pass, so the counts below belong to this one drop.
        m_Hud.refusals.clear();
        m_Hud.sounds.clear();
        EXPECT_TRUE(CarryPicture(*this, Pick(10), off));
        ASSERT_EQ(m_Hud.refusals.size(), 1u) << "the refused drop is answered";
        EXPECT_STREQ(m_Hud.refusals[0].kind, CMGHogPlotUtka::kRefusedPut);
        EXPECT_TRUE(m_Hud.refusals[0].sentBack);
        EXPECT_EQ(m_Hud.sounds, (std::vector<std::string>{"click", "click"}))
            << "the pick's and the drop's, once each";
        EXPECT_FALSE(Scene()->IsInPlace(10));
        EXPECT_FALSE(Scene()->IsInPlace(11));
        EXPECT_EQ(Scene()->GetCarried(), -1);
        ASSERT_TRUE(Scene()->IsFlying(10));
        const FloatPoint a = Scene()->GetCarriedPosition(10);
        // Exactly one frame between the two readings, so their distance is the speed per frame.
        Step();
        const FloatPoint b = Scene()->GetCarriedPosition(10);
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), Utka::kStep, 0.01f) << "ten units a frame";
        // Fails only if the press really lifts picture 10 again; whether the click is answered in
        // some other way is left open.
        EXPECT_FALSE(Click(Pick(10).x, Pick(10).y) && Scene()->GetCarried() == 10) << "not while it flies";
        // Home is {580, 470}. From {640, 650} that is about 190 units or 19 frames, from the place
        // of picture 11 at {360, 170} about 372 units or 38 frames, well within the limit.
        ASSERT_TRUE(StepUntil([&] { return !Scene()->IsFlying(10); }, 200));
        EXPECT_TRUE(Scene()->IsTakeable(10));
        EXPECT_FALSE(Hid("ObjPic10"));
        EXPECT_TRUE(Hid("ObjDrag10"));
    }
    // After two refusals the picture must still be accepted at its own place.
    EXPECT_TRUE(CarryPicture(*this, Pick(10), Put(10)));
    EXPECT_TRUE(Scene()->IsInPlace(10));
}

TEST_F(UtkaTest, ADropNeverPicksAnotherPictureInTheSameClick)
{
    StartScene();
    PlayRow();
    Move(int(Pick(7).x), int(Pick(7).y));
    ASSERT_TRUE(Down(int(Pick(7).x), int(Pick(7).y)));
    // Released and stepped, so the next click is a new press that drops the picture, not part of
    // the one that picked it.
    Up(int(Pick(7).x), int(Pick(7).y));
    Step();
    // Dropped over picture 8: picture 7 flies home and picture 8 stays where it is.
    EXPECT_TRUE(Click(Pick(8).x, Pick(8).y));
    EXPECT_EQ(Scene()->GetCarried(), -1);
    EXPECT_TRUE(Scene()->IsTakeable(8));
    EXPECT_FALSE(Hid("ObjPic8"));
}

TEST_F(UtkaTest, GroupsDoneInTheSameFrameAreRevealedOnConsecutiveFramesHighestFirst)
{
    StartScene();
    PlayRow();
    EXPECT_TRUE(CarryPicture(*this, Pick(8), Put(8)));
    Wait(100);
    // One picture is not enough for group 1: picture 8 is in place, yet the row picture stays
    // until 9 has joined it.
    EXPECT_FALSE(Scene()->IsRevealed(1));
    CarryWithoutFrames(7);
    CarryWithoutFrames(9);
    // Both groups are complete before this frame. Only group 1, the higher, is revealed in it, and
    // group 0 has to wait for the next one.
    Step();
    EXPECT_TRUE(Scene()->IsRevealed(1));
    EXPECT_FALSE(Scene()->IsRevealed(0));
    EXPECT_TRUE(Hid("ObjDrag1"));
    Step();
    EXPECT_TRUE(Scene()->IsRevealed(0));
}

TEST_F(UtkaTest, HoveringARowPictureFadesInItsPreviewAndLeavingFadesItOut)
{
    StartScene();
    PlayRow();
    const FloatPoint slot = Utka::SlotOf(4);
    Move(int(slot.x), int(slot.y));
    // A reading partway through the fade, which is why it is checked against a range and not a
    // value.
    Wait(160);
    EXPECT_FALSE(Hid("PicPut4"));
    EXPECT_GT(Scene()->GetPreview(4), 0.3f);
    EXPECT_LT(Scene()->GetPreview(4), 1.0f);
    Wait(300);
    // The fade stops at exactly 1 however long the pointer stays, and the picture object carries
    // the same value.
    EXPECT_EQ(Scene()->GetPreview(4), 1.0f);
    EXPECT_EQ(Object("PicPut4")->GetFade(), 1.0f);
    Move(640, 650);
    Wait(400);
    EXPECT_EQ(Scene()->GetPreview(4), 0.0f);
    // At zero the preview is hidden again, not merely drawn with no strength.
    EXPECT_TRUE(Hid("PicPut4"));
    // Once its group is in place the row picture no longer answers the pointer.
    EXPECT_TRUE(CarryPicture(*this, Pick(13), Put(13)));
    // Group 4 needs both 13 and 19 before its row picture is revealed.
    EXPECT_TRUE(CarryPicture(*this, Pick(19), Put(19)));
    Wait(100);
    ASSERT_TRUE(Scene()->IsRevealed(4));
    Move(int(slot.x), int(slot.y));
    Wait(200);
    EXPECT_EQ(Scene()->GetPreview(4), 0.0f);
}

TEST_F(UtkaTest, OverlappingPickAreasPickOnePictureAndTheSceneStaysSolvable)
{
    StartScene(true);
    PlotUtkaLayout at = kAt;
    // The solver must look for picture 8 where its area now lies, so the copy repeats the change
    // made in the scene's XML. kAt itself stays untouched for the other tests.
    at.pick[8] = at.pick[7];
    EXPECT_TRUE(SolvePlotUtka(*this, at)) << "picture 8 is picked at picture 7's place, after it";
    EXPECT_TRUE(PrizeShown());
}

TEST_F(UtkaTest, TheHintCornerGlowsAnUnplacedPicture)
{
    StartScene();
    // Six of the seven are clicked, so picture 6 is the only one the hint can choose and the
    // result is certain.
    for (int i = 0; i < Utka::kRowCount - 1; ++i)
        Click(Pick(i).x, Pick(i).y);
    // The last point of the 1280 by 800 scene still belongs to the corner.
    EXPECT_TRUE(Down(1279, 799));
    EXPECT_EQ(Scene()->GetHintTargets().GetGlowing(), Utka::kRowCount - 1) << "the one left of the row";
    EXPECT_EQ(m_Hud.hintUses, 1);
    EXPECT_TRUE(Down(kOnHintButtonX, kOnHintButtonY)) << "anywhere on the drawn button";
    EXPECT_EQ(m_Hud.hintUses, 2);
}

TEST_F(UtkaTest, LeavingAndComingBackKeepsTheStageInTheTitle)
{
    StartScene();
    PlayRow();
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("MG_HogPlot1");
    EXPECT_EQ(m_Hud.title, Utka::kTitleSecond);
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigame});
    // Nothing is saved: a restored game starts from the first stage.
    const std::vector<std::uint8_t> saved = SaveMinigames();
    // A new level drops the running scene, so the stage read below can come only from the load.
    NewLevel();
    EXPECT_TRUE(LoadMinigames(saved));
    EXPECT_EQ(Scene()->GetStage(), 0);
}
} // namespace
} // namespace hx::game::test
