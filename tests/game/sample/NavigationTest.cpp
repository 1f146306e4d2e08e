// The sample game's navigation arrows through the game window: in each level's hub a click on an
// arrow (not on the passage's own object) walks to the room the arrow points to, and the room's
// arrow walks back.
#include "game/interface/Interface.h"
#include "tests/game/sample/SampleGame.h"

namespace hx::game::test
{
namespace
{
using Navigation = SampleGame;

struct Walk
{
    int level;
    const char* from;
    int x, y; // the arrow's point in the file
    const char* to;
};

TEST_F(Navigation, AClickOnAnArrowOpensItsScene)
{
    const Walk walks[] = {
        {0, "workshop", 1150, 330, "lantern_room"},
        {0, "lantern_room", 110, 420, "workshop"},
        {2, "tower_hall", 1000, 200, "observatory"},
        {2, "observatory", 640, 630, "tower_hall"},
    };
    for (const Walk& walk : walks)
    {
        SCOPED_TRACE(walk.from);
        PlayLevel(walk.level);
        if (TopScene() != walk.from)
            OpenScene(walk.from);
        ASSERT_EQ(TopScene(), walk.from);
        const CNavigationArrows& arrows = Window()->GetInterface().GetArrows();
        bool shown = false;
        for (std::int32_t i = 0; i < arrows.GetArrowCount(); ++i)
        {
            const CNavigationArrows::Arrow& arrow = arrows.GetArrows()[i];
            if (arrow.x == float(walk.x) && arrow.y == float(walk.y))
                shown = arrow.shown != 0 && arrow.block != nullptr;
        }
        EXPECT_TRUE(shown) << "no open arrow at " << walk.x << "," << walk.y;
        ScreenClick(walk.x, walk.y);
        EXPECT_TRUE(StepUntil([&] { return TopScene() == walk.to; }, 300)) << "to " << walk.to;
        SettleScript();
    }
}
} // namespace
} // namespace hx::game::test
