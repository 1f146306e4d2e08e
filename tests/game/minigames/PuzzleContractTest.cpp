// What every puzzle of this set shares, played through the manager on a real level: how it takes
// the HUD (title, mode, skip at each difficulty), leaving its scene and coming back, the panel's
// skip, a direct execution of its block, and saving in the middle of play (none of them keeps
// state, so a load starts them fresh, and damaged bytes are refused).

#include "game/Minigame.h"
#include "tests/game/minigames/ColourPipetteSolver.h"
#include "tests/game/minigames/FishSortingSolver.h"
#include "tests/game/minigames/FiveStripsSolver.h"
#include "tests/game/minigames/KnightSwapSolver.h"
#include "tests/game/minigames/PicturePairsSolver.h"
#include "tests/game/minigames/PuzzleScenes.h"
#include "tests/game/minigames/ThreeRibbonsSolver.h"

#include <functional>

namespace hx::game::test
{
namespace
{
struct PuzzleRow
{
    const char* name;
    std::function<std::string()> scene;
    std::int32_t title;
    // Shows its skip at every difficulty (a puzzle with no winning arrangement).
    bool skipAtEveryDifficulty;
};

const PuzzleRow kPuzzles[] = {
    {"MG_Pyatnashki", [] { return SlidingTilesScene(); }, 1580, false},
    {"MG_Pyatnashki2", [] { return RowDragScene(); }, 311, true},
    {"MG_HanoiTurret", [] { return FruitTowerScene(); }, 1313, false},
    {"MG_Japan", [] { return NonogramScene(); }, 311, false},
    {"MG_Japan2", [] { return TogglePictureScene(); }, 1581, false},
    {"MGFishki", [] { return FishSortingScene(); }, 310, false},
    {"MG_ChessHorse", [] { return KnightSwapScene(); }, 1051, false},
    {"MG_Color", [] { return ColourPipetteScene(); }, 1578, false},
    {"MG_Final1", [] { return PicturePairsScene(); }, 1568, false},
    {"MG_Final2", [] { return ThreeRibbonsScene(); }, 1697, false},
    {"MG_Mashinka", [] { return FiveStripsScene(); }, 1564, false},
};

class PuzzleContract : public MinigameWorld, public ::testing::WithParamInterface<PuzzleRow>
{
public:
    void StartPuzzle() { Start(GetParam().name, GetParam().scene()); }
    CMinigame* Puzzle() const { return m_Manager->GetHeld(0); }
};

TEST_P(PuzzleContract, ActivationTakesTheHudWithTheSkipCharging)
{
    StartPuzzle();
    ASSERT_NE(Puzzle(), nullptr);
    EXPECT_TRUE(Boxes().empty()) << "every object the puzzle binds is in its scene";
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(m_Hud.title, GetParam().title);
    EXPECT_FALSE(m_Hud.hintEnabled);
    EXPECT_TRUE(m_Hud.skipShown);
    EXPECT_TRUE(m_Hud.panelShown);
    EXPECT_EQ(m_Hud.tip, -1);
    EXPECT_EQ(m_Hud.panel.GetMinigame(), Puzzle());
    EXPECT_EQ(m_Hud.skipDuration, 60000);
    Wait(59000);
    EXPECT_FALSE(m_Hud.IsSkipReady());
    EXPECT_FALSE(m_Hud.PressSkip());
}

TEST_P(PuzzleContract, AtAHarderDifficultyTheSkipStaysHidden)
{
    m_Hud.difficulty = 1;
    StartPuzzle();
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(m_Hud.panelShown);
    EXPECT_EQ(m_Hud.skipShown, GetParam().skipAtEveryDifficulty);
}

TEST_P(PuzzleContract, LeavingGivesTheModeBackAndReturningKeepsThePuzzleAndItsSkipTime)
{
    StartPuzzle();
    CMinigame* puzzle = Puzzle();
    Wait(2000);
    const std::int32_t charged = m_Hud.panel.GetSkipElapsed();
    EXPECT_GE(charged, 1984);
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetActiveCount(), 0u);
    Show("puzzle");
    EXPECT_EQ(Puzzle(), puzzle) << "the same puzzle, activated again";
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(m_Hud.panel.GetSkipElapsed(), charged);
}

TEST_P(PuzzleContract, TheReadySkipCompletesTheBlockOnce)
{
    StartPuzzle();
    Wait(60016);
    ASSERT_TRUE(m_Hud.PressSkip());
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1) << "the panel's pop only";
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_P(PuzzleContract, ADirectExecutionOfTheBlockLeavesThePuzzleRunning)
{
    StartPuzzle();
    Puzzle()->Skip();
    Step();
    EXPECT_FALSE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 1u);
}

TEST_P(PuzzleContract, ASaveInPlayHoldsNoPuzzleStateAndDamagedBytesAreRefused)
{
    StartPuzzle();
    Click(600, 300);
    Step();
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    EXPECT_EQ(bytes.size(), 4u) << "the count alone";

    NewLevel();
    EXPECT_TRUE(LoadMinigames(bytes));
    ASSERT_NE(Puzzle(), nullptr);

    std::vector<std::uint8_t> wrongCount = bytes;
    wrongCount[0] = 7;
    EXPECT_FALSE(LoadMinigames(wrongCount));
    EXPECT_FALSE(LoadMinigames(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 2)));
    EXPECT_FALSE(LoadMinigames({}));
    EXPECT_EQ(m_Manager->GetHeldCount(), 1u) << "a refused load leaves the puzzle as it was";
}

INSTANTIATE_TEST_SUITE_P(Each, PuzzleContract, ::testing::ValuesIn(kPuzzles),
                         [](const ::testing::TestParamInfo<PuzzleRow>& info)
                         {
                             std::string name = info.param.name;
                             std::erase(name, '_');
                             return name;
                         });
} // namespace
} // namespace hx::game::test
