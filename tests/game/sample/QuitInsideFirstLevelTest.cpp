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
    {"MG_Stanok", &PlayLatheRoom},
    {"minigame_planet", &PlayRocketRoom},
    {"minigame_planet2", &PlayRocketStartRoom},
    {"MG_Love", &PlayTriangleRoom},
    {"MIKolokolchiki", &PlayPipeRoom},
    {"MG_SnowPazl", &PlayMirrorRoom},
    {"MG_Pyatnashki", &PlayParlourTiles},
    {"MG_Pyatnashki2", &PlayParlourRows},
    {"MG_HanoiTurret", &PlayParlourTower},
    {"MG_Japan", &PlayParlourNonogram},
    {"MG_Japan2", &PlayParlourToggle},
    {"MG_Vetrazhi", &PlayStainedGlass},
    {"MG_Zhurnal", &PlayJournalRoom},
    // A third press puts the last box away.
    {"MG_Yshik11", &PlayBoxesRoom, nullptr, 2},
    // Two pieces laid on their places, none left in the hand, which a quit would send home.
    {"MIPiterP", &PlaySevenPiecesRoom, nullptr, 4},
    {"MILyri", &PlayLyreRoom},
    {"MG_Vedro_Roz", &PlayBucketsRoom},
    // The key taken up and carried to the right cell, whose press would open it.
    {"MG_Yacheyki", &PlayKeyCellsRoom, nullptr, 1},
};

TEST_F(QuitInsideFirstLevel, EveryMinigameContinuesAsItsRulesKeepIt)
{
    QuitInsideEvery(0, kPlays);
}
} // namespace
} // namespace hx::game::test
