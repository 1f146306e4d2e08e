// What every puzzle of this set shares, played through the manager on a real level: how it takes
// the HUD (title, mode, skip at each difficulty), leaving its scene and coming back, the panel's
// skip, a direct execution of its block, and saving in the middle of play (a load gives each
// puzzle back its own record, or starts it fresh when it keeps none; damaged bytes are refused;
// after a load of the whole level it looks and plays as a fresh start of its own record does).

#include "game/Minigame.h"
#include "game/minigames/MG_Sovi.h"
#include "game/minigames/MG_Stolica.h"
#include "game/minigames/MG_Taynik.h"
#include "tests/game/minigames/AtticScenes.h"
#include "tests/game/minigames/BookShelfSolver.h"
#include "tests/game/minigames/CanvasSolver.h"
#include "tests/game/minigames/CauldronSolver.h"
#include "tests/game/minigames/CellarKeysSolver.h"
#include "tests/game/minigames/ColourPipetteSolver.h"
#include "tests/game/minigames/FilmFramesSolver.h"
#include "tests/game/minigames/FishSortingSolver.h"
#include "tests/game/minigames/FiveStripsSolver.h"
#include "tests/game/minigames/GlassPanesScene.h"
#include "tests/game/minigames/JigsawSolver.h"
#include "tests/game/minigames/JournalScene.h"
#include "tests/game/minigames/KnightSwapSolver.h"
#include "tests/game/minigames/LatheScene.h"
#include "tests/game/minigames/MarkRowsSolver.h"
#include "tests/game/minigames/MatchingHalvesSolver.h"
#include "tests/game/minigames/MiceSolver.h"
#include "tests/game/minigames/MirrorMazeSolver.h"
#include "tests/game/minigames/MirrorTilesScene.h"
#include "tests/game/minigames/MusicBoxSolver.h"
#include "tests/game/minigames/NinePiecesSolver.h"
#include "tests/game/minigames/PicturePairsSolver.h"
#include "tests/game/minigames/PipeScene.h"
#include "tests/game/minigames/PlanetScene.h"
#include "tests/game/minigames/PuzzleScenes.h"
#include "tests/game/minigames/RotatingQuartersSolver.h"
#include "tests/game/minigames/ShellPairsSolver.h"
#include "tests/game/minigames/ShiftingLinesSolver.h"
#include "tests/game/minigames/ThreeRibbonsSolver.h"
#include "tests/game/minigames/ToyScenes.h"
#include "tests/game/minigames/TriangleBoardScene.h"
#include "tests/game/minigames/WorkshopScenes.h"
#include "tests/game/minigames/YarnBallsSolver.h"

#include <functional>

namespace hx::game::test
{
namespace
{
// One puzzle's expectations, by which the shared tests tell the puzzles apart. The rows below fill
// it by position, so a new field belongs at the end with a default; put in the middle, it would
// shift the values of the rows that reach past it.
struct PuzzleRow
{
    const char* name;
    // A function rather than a string, so the XML is built only when a test starts the puzzle. The
    // rows wrap their builders in lambdas because a builder's default arguments cannot be used
    // through a plain function pointer.
    std::function<std::string()> scene;
    // The title id the HUD must have received once the puzzle is active.
    std::int32_t title;
    // Shows its skip at every difficulty (a puzzle with no winning arrangement).
    bool skipAtEveryDifficulty;
    // The puzzle's own record in a save, for those that keep one.
    std::uint32_t savedBytes = 0;
    // A direct execution of its block completes the puzzle itself.
    bool skipCompletes = false;
    // The minigame block's arguments.
    std::string arguments = "";
    // The one mode the HUD must hold while the puzzle is active. Only minigame_planet2 differs
    // from the default, with 7.
    std::int32_t mode = 3;
    // The panel stays hidden at every difficulty (its skip still works at difficulty 0).
    bool panelHidden = false;
    // Part of its picture flickers at random (frames of two runs differ).
    bool drawsAtRandom = false;
};

// Each row runs through all the tests below. Values left out keep their defaults, but those before
// a changed one must be spelled out: minigame_planet writes 0, true, "", 3 only to reach
// panelHidden. Two names must not differ by underscores alone, since the test names drop them.
const PuzzleRow kPuzzles[] = {
    {"MG_Pyatnashki", [] { return SlidingTilesScene(); }, 1580, false},
    {"MG_Pyatnashki2", [] { return RowDragScene(); }, 5105, true},
    {"MG_HanoiTurret", [] { return FruitTowerScene(); }, 1313, false},
    {"MG_Japan", [] { return NonogramScene(); }, 5102, false},
    {"MG_Japan2", [] { return TogglePictureScene(); }, 1581, false},
    {"MG_Chainiki", [] { return TeapotScene(); }, 5100, false},
    {"MG_Krugi", [] { return SixRingsScene(); }, 1576, false, CMG_Krugi::kRecordBytes},
    {"MIzalivka", [] { return StencilScene(); }, 317, false, 0, true},
    {"MG_Klubki", [] { return ThreadRingScene(); }, 5107, false, 0, true},
    {"MG_Klubki2", [] { return LineRingScene(); }, 1575, false},
    {"MG_Knigi", [] { return MarkRowsScene(); }, 5103, false},
    {"MG_Shkatulka", [] { return MusicBoxScene(); }, 1049, false},
    {"MG_Sklep", [] { return CellarScene(); }, 1569, false},
    {"MG_Rakushki", [] { return ShellPairsScene(); }, 309, false, 0, false, ShellPairsArguments(4)},
    {"MG_Polotno", [] { return CanvasScene(); }, 1573, false},
    {"MG_Sunduk", [] { return ChestScene(); }, 303, false},
    {"MG_Steklo", [] { return GlassScene(); }, 5106, false},
    {"MG_Time", [] { return BeetleScene(); }, 1565, false},
    {"MiDoska1", [] { return CoinBoardScene(); }, 475, false},
    {"MG_Stanok", [] { return LatheScene(); }, 1570, false},
    {"MG_Love", [] { return TriangleBoardScene(); }, 1583, false},
    {"MIKolokolchiki", [] { return PipeScene(); }, 318, false},
    {"MG_SnowPazl", [] { return MirrorTilesScene(); }, 1579, false},
    {"minigame_planet", [] { return PlanetScene(); }, 301, false, 0, true, "", 3, true},
    {"minigame_planet2", [] { return PlanetScene(); }, 301, false, 0, true, "", 7, true},
    {"MG_Kotel", [] { return CauldronScene(); }, 308, false},
    {"MG_Image", [] { return RotatingQuartersScene(); }, 1567, false},
    {"MG_Instr", [] { return MatchingHalvesScene(); }, 5101, false},
    {"MG_Maze", [] { return MirrorMazeScene(); }, 5108, false},
    {"MG_Myshi", [] { return MiceScene(); }, 5109, false, 0, true},
    {"MG_Knigi_Chas", [] { return BookShelfScene(); }, 5104, false},
    {"MG_Pyatnahi", [] { return ShiftingLinesScene(); }, 1582, false},
    {"MG_Pazl", [] { return JigsawScene(); }, 476, false},
    {"MG_Photo", [] { return FilmScene(); }, 1584, false},
    {"MGFishki", [] { return FishSortingScene(); }, 310, false},
    {"MG_ChessHorse", [] { return KnightSwapScene(); }, 1051, false, 0, false, "", 3, false, true},
    {"MG_Color", [] { return ColourPipetteScene(); }, 1578, false},
    {"MG_Final1", [] { return PicturePairsScene(); }, 1568, false},
    {"MG_Final2", [] { return ThreeRibbonsScene(); }, 1697, false},
    {"MG_Magnit", [] { return NinePiecesScene(); }, 1076, false, 0, true},
    {"MG_Mashinka", [] { return FiveStripsScene(); }, 1564, false},
    {"MG_Vetrazhi", [] { return GlassPanesScene(); }, 1577, false},
    {"MG_Zhurnal", [] { return JournalScene(); }, 299, false},
    {"MILyri", [] { return LyreScene(); }, 304, false},
    {"MIPiterP", [] { return SevenPiecesScene(); }, 302, false, 28},
    {"MG_Yacheyki", [] { return KeyCellsScene(); }, 1566, false},
    {"MG_Vedro_Roz", [] { return PaintBucketsScene(); }, 1695, false},
    {"MG_Sovi", [] { return OwlScene(); }, CMG_Sovi::kTitleId, false},
    {"MG_Stolica", [] { return FlagsScene(); }, CMG_Stolica::kTitleId, false, 0, true},
    {"MG_Taynik", [] { return GrowthSlotsScene(); }, CMG_Taynik::kTitleId, false, 0, true},
};

class PuzzleContract : public MinigameWorld, public ::testing::WithParamInterface<PuzzleRow>
{
public:
    // This hides the base class's function of the same name, so the base setup has to be called by
    // hand. The clips of the cellar, shell, canvas and workshop scenes are declared once for the
    // whole suite, before the first puzzle starts.
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        DeclareClips(CellarClips() + ShellClips() + CanvasClips() + WorkshopClips());
    }
    void StartPuzzle()
    {
        // Start has no parameter for the arguments, so they must be in place before the call.
        m_BlockArguments = GetParam().arguments;
        Start(GetParam().name, GetParam().scene());
    }
    // Each level here has one puzzle, so index 0 is the puzzle under test. Once it completes, the
    // manager holds none.
    CMinigame* Puzzle() const { return m_Manager->GetHeld(0); }
};

TEST_P(PuzzleContract, ActivationTakesTheHudWithTheSkipCharging)
{
    StartPuzzle();
    ASSERT_NE(Puzzle(), nullptr);
    EXPECT_TRUE(Boxes().empty()) << "every object the puzzle binds is in its scene";
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{GetParam().mode}));
    EXPECT_EQ(m_Hud.title, GetParam().title);
    EXPECT_FALSE(m_Hud.hintEnabled);
    EXPECT_TRUE(m_Hud.skipShown);
    EXPECT_EQ(m_Hud.panelShown, !GetParam().panelHidden);
    EXPECT_EQ(m_Hud.tip, -1);
    EXPECT_EQ(m_Hud.panel.GetMinigame(), Puzzle());
    EXPECT_EQ(m_Hud.skipDuration, 60000);
    // Wait rounds up to whole frames: 3688 of 16 ms are 59008 ms, still short of the 60000 the
    // skip needs.
    Wait(59000);
    EXPECT_FALSE(m_Hud.IsSkipReady());
    EXPECT_FALSE(m_Hud.PressSkip());
}

TEST_P(PuzzleContract, AtAHarderDifficultyTheSkipStaysHidden)
{
    // The difficulty has to be set before the start, because the skip is shown or left hidden when
    // the puzzle takes the HUD.
    m_Hud.difficulty = 1;
    StartPuzzle();
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{GetParam().mode}));
    EXPECT_EQ(m_Hud.panelShown, !GetParam().panelHidden);
    // At this difficulty the skip appears only for MG_Pyatnashki2, the one row that sets the flag.
    EXPECT_EQ(m_Hud.skipShown, GetParam().skipAtEveryDifficulty);
}

// Leaving makes the puzzle inactive but does not destroy it: the manager still holds the same
// object. The mode is popped once on the way out and pushed again on return, so exactly one is on
// the HUD each time the puzzle is active.
TEST_P(PuzzleContract, LeavingGivesTheModeBackAndReturningKeepsThePuzzleAndItsSkipTime)
{
    StartPuzzle();
    CMinigame* puzzle = Puzzle();
    Wait(2000);
    const std::int32_t charged = m_Hud.panel.GetSkipElapsed();
    // 2000 ms are 125 frames; the bound of 1984 lets one of them go uncounted.
    EXPECT_GE(charged, 1984);
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetActiveCount(), 0u);
    Show("puzzle");
    EXPECT_EQ(Puzzle(), puzzle) << "the same puzzle, activated again";
    EXPECT_EQ(m_Hud.modes, (std::vector<std::int32_t>{GetParam().mode}));
    // An exact comparison: neither leaving nor coming back may add to the charge or lose any of
    // it.
    EXPECT_EQ(m_Hud.panel.GetSkipElapsed(), charged);
}

TEST_P(PuzzleContract, TheReadySkipCompletesTheBlockOnce)
{
    StartPuzzle();
    // One frame more than the 60000 ms the skip takes to charge.
    Wait(60016);
    ASSERT_TRUE(m_Hud.PressSkip());
    // The check for the prize needs this frame after the press, in which the completed block can
    // release the action that shows it.
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_EQ(m_Hud.pops, 1) << "the panel's pop only";
    // The puzzle goes away after the panel has already popped the mode. A second pop from the
    // puzzle would find the HUD empty and be counted here.
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_P(PuzzleContract, ADirectExecutionOfTheBlockLeavesThePuzzleRunningOrCompletesIt)
{
    StartPuzzle();
    // Called on the puzzle itself, past the panel and its charging time, so nothing has popped the
    // mode beforehand.
    Puzzle()->Skip();
    Step();
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
    // A few puzzles complete themselves in their skip; the others wait for the block.
    if (GetParam().skipCompletes)
    {
        EXPECT_TRUE(PrizeShown());
        EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
        return;
    }
    // For the other puzzles the skip alone finishes nothing: the block stays open, the prize
    // hidden and the puzzle held.
    EXPECT_FALSE(PrizeShown());
    EXPECT_EQ(m_Manager->GetHeldCount(), 1u);
}

TEST_P(PuzzleContract, ASaveInPlayLoadsBackAndDamagedBytesAreRefused)
{
    StartPuzzle();
    // The same point serves for every puzzle, and whether it takes the press is not checked. The
    // click only puts some input before the save.
    Click(600, 300);
    Step();
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    // Four bytes of count come first, then the record if there is one: MIPiterP gives 4 + 28 = 32
    // bytes, a puzzle without a record just 4.
    EXPECT_EQ(bytes.size(), 4u + GetParam().savedBytes) << "the count and the puzzle's own record";

    // The save is loaded into a newly built level, so nothing can pass simply because the old
    // puzzle is still there.
    NewLevel();
    EXPECT_TRUE(LoadMinigames(bytes));
    ASSERT_NE(Puzzle(), nullptr);

    // Three kinds of damage: a count that does not fit the one puzzle held, a save cut off after
    // two bytes, inside the count itself, and no bytes at all. They run after the good load, so
    // that the last check can show that its puzzle survived them.
    std::vector<std::uint8_t> wrongCount = bytes;
    wrongCount[0] = 7;
    EXPECT_FALSE(LoadMinigames(wrongCount));
    EXPECT_FALSE(LoadMinigames(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 2)));
    EXPECT_FALSE(LoadMinigames({}));
    EXPECT_EQ(m_Manager->GetHeldCount(), 1u) << "a refused load leaves the puzzle as it was";
}

TEST_P(PuzzleContract, AfterALoadThePuzzleLooksAndPlaysAsAFreshStartOfItsSave)
{
    StartPuzzle();
    // The flag matters for MG_ChessHorse, whose random flicker would make two correct runs differ
    // in their pictures.
    ExpectALoadToBeAFreshStart(GetParam().drawsAtRandom);
}

// Every test runs once for each row, named after its puzzle. GoogleTest wants letters and digits
// in such names, so MG_Knigi_Chas becomes MGKnigiChas.
INSTANTIATE_TEST_SUITE_P(Each, PuzzleContract, ::testing::ValuesIn(kPuzzles),
                         [](const ::testing::TestParamInfo<PuzzleRow>& info)
                         {
                             std::string name = info.param.name;
                             std::erase(name, '_');
                             return name;
                         });
} // namespace
} // namespace hx::game::test
