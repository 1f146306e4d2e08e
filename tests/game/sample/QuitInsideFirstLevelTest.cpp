// A quit inside each puzzle and hidden-object scene of the first level, continued by a new start.
#include "tests/game/sample/ClockworkRooms.h"
#include "tests/game/sample/GlassRooms.h"
#include "tests/game/sample/HiddenCornerRooms.h"
#include "tests/game/sample/ParlourRooms.h"
#include "tests/game/sample/QuitInside.h"

namespace hx::game::test
{
namespace
{
class QuitInsideFirstLevel : public QuitInside
{
};

const std::vector<PuzzlePlay> kPlays = {
    // The workbench opens from the workshop's bench, a close-up no passage leads to.
    {"hog", &PlayWorkbench, [](QuitInside& game) { game.EnterTheWorkbench(); }},
    {"MG_HOG_Palatka", &PlayTent},
    {"MG_Hog_Ice", &PlayWordShelf},
    // A piece taken and set down is one decision.
    {.minigame = "MG_Stanok", .play = &PlayLatheRoom, .pressesPerDecision = 2},
    {"minigame_planet", &PlayRocketRoom},
    {"minigame_planet2", &PlayRocketStartRoom},
    // Its length, about 190 triangles, is being mended with its catching on another branch.
    {.minigame = "MG_Love", .play = &PlayTriangleRoom, .judged = false},
    {"MIKolokolchiki", &PlayPipeRoom},
    {"MG_SnowPazl", &PlayMirrorRoom},
    {"MG_Pyatnashki", &PlayParlourTiles},
    {"MG_Pyatnashki2", &PlayParlourRows},
    {.minigame = "MG_HanoiTurret", .play = &PlayParlourTower, .pressesPerDecision = 2},
    {"MG_Japan", &PlayParlourNonogram},
    {"MG_Japan2", &PlayParlourToggle},
    {"MG_Vetrazhi", &PlayStainedGlass},
    {"MG_Zhurnal", &PlayJournalRoom},
    // A third press puts the last box away.
    // Its rules put a box away at each press: three finds among look-alikes.
    {.minigame = "MG_Yshik11", .play = &PlayBoxesRoom, .presses = 2, .fewestDecisions = 3},
    // Two pieces laid on their places, none left in the hand, which a quit would send home.
    {.minigame = "MIPiterP", .play = &PlaySevenPiecesRoom, .presses = 4, .pressesPerDecision = 2},
    {"MILyri", &PlayLyreRoom},
    {"MG_Vedro_Roz", &PlayBucketsRoom},
    // The key taken up and carried to the right cell, whose press would open it.
    // Its rules ask for one decision, the cell of ten that the key opens.
    {.minigame = "MG_Yacheyki",
     .play = &PlayKeyCellsRoom,
     .presses = 1,
     .pressesPerDecision = 2,
     .fewestDecisions = 1},
};

TEST_F(QuitInsideFirstLevel, EveryMinigameContinuesAsItsRulesKeepIt)
{
    QuitInsideEvery(0, kPlays);
}
} // namespace
} // namespace hx::game::test
