// The first level of the sample game through the game window: its passages walk between the
// workshop and the lantern room by real clicks on their areas, once the opening words are said,
// and down through the trapdoor to the ship's hold and up its ladder again.
#include "game/minigames/kit/ObjectOps.h"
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

// The hold is a room of the level a player can walk to, not only a sticker on the map; its ladder
// answers a press anywhere on it, between the rungs too, where the hint's glow lands.
TEST_F(Workshop, TheTrapdoorLeadsDownToTheHoldAndItsWholeLadderLeadsBack)
{
    PlayLevel(0);
    ASSERT_EQ(TopScene(), "workshop");
    ClickUntilOpen("to_hold", "MainTruym");
    ASSERT_EQ(TopScene(), "MainTruym");
    SettleScript();
    qe::CSceneObject* ladder = Object("to_workshop");
    ASSERT_NE(ladder, nullptr);
    const FloatRect r = kit::ObjectRect(ladder);
    for (float y = r.y + 4.0f; y < r.y + r.height - 4.0f; y += 8.0f)
        for (float x = r.x + r.width / 4.0f; x <= r.x + r.width * 3.0f / 4.0f; x += 8.0f)
            ASSERT_TRUE(ladder->HitTest(std::int32_t(x), std::int32_t(y))) << "a miss on the ladder at " << x << ", " << y;
    const FloatPoint middle = ladder->GetPosition();
    ScreenClick(std::int32_t(middle.x), std::int32_t(middle.y));
    EXPECT_TRUE(StepUntil([&] { return TopScene() == "workshop"; }, 300));
}
} // namespace
} // namespace hx::game::test
