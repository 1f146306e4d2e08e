// The key and the cells played through the manager: picking the key up and carrying it inside the
// working area (or not, without one), wrong cells bringing it back after their clip, the sound of
// every press, and the right cell completing the block once its clip has played.

#include "game/minigames/MG_Yacheyki.h"

#include "tests/game/minigames/WorkshopScenes.h"

#include <algorithm>

namespace hx::game::test
{
namespace
{
using namespace keycells;

// Drives the key puzzle with simulated clicks, moves and waits, then reads back its state, the
// positions and visibility of its objects and what the HUD recorded. A test starts the scene
// first, because the helpers look up live objects under the running puzzle. A press with the free
// key takes it in hand, a press on a cell starts a clip, and the end of that clip either sends the
// key home or completes the block.
class KeyCells : public MinigameWorld
{
public:
    // This static hides the base one of the same name, so the base set-up has to be called
    // explicitly before the clips are declared.
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        DeclareClips(WorkshopClips());
    }
    CMG_Yacheyki& Puzzle()
    {
        auto* puzzle = Get<CMG_Yacheyki>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    FloatPoint Key() const { return Object("Texture_Key")->GetPosition(); }
    bool Shown(const char* id) { return !Hidden(*m_Level, (std::string("puzzle/") + id).c_str()); }
};

TEST_F(KeyCells, TheKeyFollowsInsideTheWorkingAreaAndEveryPressSounds)
{
    Start("MG_Yacheyki", KeyCellsScene());
    // The press is not taken, yet it sounds: taking a press and playing its sound are separate.
    EXPECT_FALSE(Click(640, 700)) << "beside the key in the hand's absence";
    EXPECT_EQ(m_Hud.sounds, (std::vector<std::string>{"minigame_parcel_select"}));
    EXPECT_TRUE(Click(kKeyX, kKeyY));
    EXPECT_EQ(Puzzle().GetState(), CMG_Yacheyki::State::kInHand);
    // The held key sits at the pointer plus (60, 45), so the later move to (500, 300) puts it at
    // (560, 345).
    EXPECT_FLOAT_EQ(Key().x, kKeyX + 60);
    EXPECT_FLOAT_EQ(Key().y, kKeyY + 45);
    Move(500, 300);
    EXPECT_FLOAT_EQ(Key().x, 560);
    EXPECT_FLOAT_EQ(Key().y, 345);
    // The offset alone would give (1180, 725); the key is held 30 short of the area's edges at
    // 1140 and 700, which gives (1110, 670).
    Move(1120, 680); // inside, but the key would stick out past the bottom right corner
    EXPECT_FLOAT_EQ(Key().x, 1140 - 30);
    EXPECT_FLOAT_EQ(Key().y, 700 - 30);
    Move(1200, 300); // outside the working area: the key stays
    EXPECT_FLOAT_EQ(Key().x, 1110);
    EXPECT_TRUE(Click(640, 700)) << "with the key in hand every press is taken";
    // The press hit no cell, so the key goes straight home to idle without passing through the
    // wrong state or a clip.
    EXPECT_EQ(Puzzle().GetState(), CMG_Yacheyki::State::kIdle);
    EXPECT_FLOAT_EQ(Key().x, kKeyX);
    EXPECT_EQ(m_Hud.sounds.size(), 3u);
}

TEST_F(KeyCells, WithoutAWorkingAreaTheKeyOnlyJumpsToThePress)
{
    Start("MG_Yacheyki", KeyCellsScene(false));
    EXPECT_TRUE(Boxes().empty()) << "the working area may be left out";
    // The offset counts from the press and not from the key's resting place: 20 + 60 = 80 across
    // and -10 + 45 = 35 down.
    EXPECT_TRUE(Click(kKeyX + 20, kKeyY - 10));
    EXPECT_FLOAT_EQ(Key().x, kKeyX + 80);
    EXPECT_FLOAT_EQ(Key().y, kKeyY + 35);
    Move(500, 300);
    EXPECT_FLOAT_EQ(Key().x, kKeyX + 80) << "no following without the area";
}

TEST_F(KeyCells, EveryCellButTheFifthBringsTheKeyBackAfterItsClip)
{
    Start("MG_Yacheyki", KeyCellsScene());
    // Cells are numbered from 1, and 4 and 6 are the numbers on either side of the right one. Each
    // round needs the key back home from the round before, or its first click fails.
    for (int cell : {1, 4, 6, 10})
    {
        SCOPED_TRACE(cell);
        ASSERT_TRUE(Click(kKeyX, kKeyY));
        EXPECT_TRUE(Click(CellX(cell), CellY(cell)));
        EXPECT_EQ(Puzzle().GetState(), CMG_Yacheyki::State::kWrong);
        EXPECT_FALSE(Shown("Texture_Key"));
        EXPECT_TRUE(Shown("Clip_False"));
        EXPECT_FLOAT_EQ(Object("Clip_False")->GetPosition().x, CellX(cell) - 53);
        EXPECT_FLOAT_EQ(Object("Clip_False")->GetPosition().y, CellY(cell) + 62);
        EXPECT_FALSE(Click(kKeyX, kKeyY)) << "while the clip plays";
        // The two waits bracket the clip's end: 100 ms before it the state must still be wrong,
        // 100 ms after it the key must be back.
        Wait(kClipMs - 100);
        EXPECT_EQ(Puzzle().GetState(), CMG_Yacheyki::State::kWrong);
        Wait(200);
        EXPECT_EQ(Puzzle().GetState(), CMG_Yacheyki::State::kIdle);
        EXPECT_TRUE(Shown("Texture_Key"));
        EXPECT_FALSE(Shown("Clip_False"));
        EXPECT_FLOAT_EQ(Key().x, kKeyX);
    }
    EXPECT_FALSE(Puzzle().IsSolved());
}

TEST_F(KeyCells, TheFifthCellCompletesTheBlockOnceItsClipHasPlayed)
{
    Start("MG_Yacheyki", KeyCellsScene());
    CMG_Yacheyki& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), Object("Texture_fon"));
    ASSERT_TRUE(Click(kKeyX, kKeyY));
    ASSERT_TRUE(Click(CellX(5), CellY(5)));
    EXPECT_EQ(puzzle.GetState(), CMG_Yacheyki::State::kRight);
    EXPECT_TRUE(Shown("Clip_True"));
    Wait(kClipMs - 100);
    EXPECT_FALSE(puzzle.IsSolved());
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 20));
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    // The HUD mode is given back once on completion, and the check after the next step makes sure
    // that it is not given back again.
    EXPECT_EQ(m_Hud.pops, 1);
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(KeyCells, PointsAreTakenIntoTheSceneThroughTheView)
{
    Start("MG_Yacheyki", KeyCellsScene());
    m_View.SetViewSize(640, 400); // the scene shown at half its size
    ASSERT_EQ(m_View.GetScale().x, 0.5f);
    EXPECT_FALSE(Click(kKeyX, kKeyY)) << "the key's screen point at full size is off it now";
    EXPECT_TRUE(Click(kKeyX / 2, kKeyY / 2));
    EXPECT_FLOAT_EQ(Key().x, kKeyX + 60);
    // At half scale the screen point (250, 150) is (500, 300) in the scene. The offset is added in
    // scene units, so the key lands at (560, 345) as it does at full size.
    Move(250, 150);
    EXPECT_FLOAT_EQ(Key().x, 560);
    EXPECT_FLOAT_EQ(Key().y, 345);
    EXPECT_TRUE(Click(CellX(5) / 2, CellY(5) / 2));
    EXPECT_EQ(Puzzle().GetState(), CMG_Yacheyki::State::kRight);
}

TEST_F(KeyCells, TheSolverPlaysItToTheEnd)
{
    Start("MG_Yacheyki", KeyCellsScene());
    ASSERT_TRUE(PlayKeyCells(*this));
    EXPECT_TRUE(PrizeShown());
}
} // namespace
} // namespace hx::game::test
