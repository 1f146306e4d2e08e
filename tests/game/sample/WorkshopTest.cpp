// The first level of the sample game through the game window: its passages walk between the
// workshop and the lantern room by real clicks on their areas, once the opening words are said.
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
using Workshop = SampleGame;

TEST_F(Workshop, PassagesLeadToTheLanternRoomAndBack)
{
    PlayLevel(0);
    ASSERT_EQ(TopScene(), "workshop");
    ClickObject("to_lantern");
    ASSERT_TRUE(StepUntil([&] { return TopScene() == "lantern_room"; }, 300));
    SettleScript();
    ClickObject("to_workshop");
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 300));
}
} // namespace
} // namespace hx::game::test
