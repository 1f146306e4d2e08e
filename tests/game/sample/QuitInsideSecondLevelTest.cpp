// A quit inside each puzzle and hidden-object scene of the second level, continued by a new start.
#include "game/hog/Hog_Ice_Cream.h"
#include "game/hog/MG_HOG_Arhiv.h"
#include "game/hog/MG_HOG_Ulica.h"
#include "tests/game/minigames/BookShelfSolver.h"
#include "tests/game/minigames/CauldronSolver.h"
#include "tests/game/minigames/JigsawSolver.h"
#include "tests/game/minigames/MatchingHalvesSolver.h"
#include "tests/game/minigames/MiceSolver.h"
#include "tests/game/minigames/MirrorMazeSolver.h"
#include "tests/game/minigames/RotatingQuartersSolver.h"
#include "tests/game/minigames/ShiftingLinesSolver.h"
#include "tests/game/sample/ArchiveRooms.h"
#include "tests/game/sample/GamesRooms.h"
#include "tests/game/sample/QuitInside.h"
#include "tests/game/sample/ToyRooms.h"

namespace hx::game::test
{
namespace
{
class QuitInsideSecondLevel : public QuitInside
{
};

// The games room's puzzle behind the picture of that key.
std::function<void(SampleGame&)> GamesRoomPlay(std::string_view key)
{
    return [key](SampleGame& game)
    {
        for (const GamesRoomPuzzle& puzzle : kGamesRoomPuzzles)
            if (puzzle.key == key)
                return puzzle.play(game);
        ADD_FAILURE() << "the games room has no puzzle " << key;
    };
}

// The running list scene of that class, or a failure.
template <typename Scene> Scene& RunningScene(SampleGame& game)
{
    Scene* scene = game.Running<Scene>();
    EXPECT_NE(scene, nullptr);
    if (scene == nullptr)
        std::abort();
    return *scene;
}

const std::vector<PuzzlePlay> kPlays = {
    // The fountain opens once the garden's opening has run; the path walks there.
    {"MG_Kotel", [](SampleGame& game) { PlayCauldron(game); },
     [](QuitInside& walk)
     {
         walk.OpenScene("garden");
         ASSERT_NO_FATAL_FAILURE(walk.EnterTheFountain());
     }},
    {"MG_Image", [](SampleGame& game) { PlayRotatingQuartersRoom(game); }},
    {"MG_Instr", [](SampleGame& game) { PlayMatchingHalves(game); }},
    {"MG_Maze", [](SampleGame& game) { PlayMirrorMaze(game); }},
    {"MG_Myshi", [](SampleGame& game) { PlayMice(game); }},
    {"MG_Knigi_Chas", [](SampleGame& game) { PlayBookShelf(game); }},
    {"MG_Pyatnahi", [](SampleGame& game) { PlayShiftingLinesWhereDrawn(game); }},
    {.minigame = "MG_Pazl", .play = [](SampleGame& game) { PlayJigsaw(game); }, .pressesPerDecision = 2},
    // Two presses: the first ring taken and let go at zero, so it lights; a ring still held would
    // come back let go, as the puzzle's rules say, and light at once.
    {"MG_Krugi", [](SampleGame& game) { EXPECT_TRUE(PlaySixRings(game, RingsAsTheyStand())); }, nullptr, 2},
    {"MG_Chainiki", [](SampleGame& game) { EXPECT_TRUE(PlayTeapots(game, kRoomTeapots)); }},
    // One whole pass painted: a stencil, a colour, the stencil in, the roller, the stencil out.
    {"MIzalivka", [](SampleGame& game) { PlayStencils(game, RoomStencils(game)); }, nullptr, 5},
    {"asotiations", [](SampleGame& game) { PlayFolderPairs(game, kRoomFolders); }},
    {"buttons_vavevo", [](SampleGame& game) { EXPECT_TRUE(PlayCorridorButtons(game, kRoomButtons)); }},
    {"papka_shkaf", [](SampleGame& game) { EXPECT_TRUE(PlayFolderCards(game, RoomCards())); }},
    // The machine has no end of its own: turned to its last position and left by its way back.
    {.minigame = "MG_Avtomat9",
     .play =
         [](SampleGame& game)
     {
         for (int turn = 0; turn < 2; ++turn)
         {
             game.ClickObject("aright");
             game.Wait(1200);
         }
         game.ClickObject("back");
     },
     .presses = 2,
     .ends = false},
    {.minigame = "MGFishki", .play = GamesRoomPlay("fish"), .pressesPerDecision = 2},
    {"MG_ChessHorse", GamesRoomPlay("knights")},
    {"MG_Color", GamesRoomPlay("pipette")},
    {"MG_Final1", GamesRoomPlay("pairs")},
    {"MG_Final2", GamesRoomPlay("ribbons")},
    {"MG_Magnit", GamesRoomPlay("pieces")},
    {"MG_Mashinka", GamesRoomPlay("strips")},
    {"MG_Hedgehog", GamesRoomPlay("hedgehog")},
    {"MG_HOG_Arhiv", [](SampleGame& game) { SolveArhiv(game, ArhivAt(RunningScene<CMG_HOG_Arhiv>(game))); }},
    {"MG_HOG_Ulica", [](SampleGame& game) { SolveUlica(game, UlicaAt(RunningScene<CMG_HOG_Ulica>(game))); }},
    {"HOG_Ice_Cream",
     [](SampleGame& game) { SolveIceCream(game, IceCreamAt(RunningScene<CHog_Ice_Cream>(game))); }},
    {"MG_HogDrovosek", [](SampleGame& game) { SolveDrovosek(game, DrovosekAt()); }},
    {"MG_HOG_Kareta", [](SampleGame& game) { SolveKareta(game, KaretaAt()); }},
};

TEST_F(QuitInsideSecondLevel, EveryMinigameContinuesAsItsRulesKeepIt)
{
    QuitInsideEvery(1, kPlays);
}
} // namespace
} // namespace hx::game::test
