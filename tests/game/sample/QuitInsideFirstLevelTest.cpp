// A quit inside each puzzle and hidden-object scene of the first level, continued by a new start.
#include "game/hog/MG_HOG_Palatka.h"
#include "tests/game/hog/ItemPanelSolver.h"
#include "tests/game/sample/HogRooms.h"
#include "tests/game/sample/QuitInside.h"

namespace hx::game::test
{
namespace
{
class QuitInsideFirstLevel : public QuitInside
{
};

const std::vector<PuzzlePlay> kPlays = {
    {"MG_HOG_Palatka",
     [](SampleGame& game)
     {
         CMG_HOG_Palatka* tent = game.Running<CMG_HOG_Palatka>();
         ASSERT_NE(tent, nullptr);
         std::vector<HogPoint> items;
         for (std::int32_t slot = 0; slot < tent->GetPanel().GetSlotCount(); ++slot)
             items.push_back(HogRoomGame::PointOn(tent->GetPanel().GetImage(slot)));
         SolveItemPanel(game, items);
     }},
};

TEST_F(QuitInsideFirstLevel, EveryMinigameContinuesAsItsRulesKeepIt)
{
    QuitInsideEvery(0, kPlays);
}
} // namespace
} // namespace hx::game::test
