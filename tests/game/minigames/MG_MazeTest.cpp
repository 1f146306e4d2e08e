// The mirrored maze played through the manager: the links of both mazes, the arrows laid out
// round the tokens' nodes, a click moving the clicked token and the other one the mirrored way,
// the tokens walking at 80 px a second with the arrows hidden, keys picked up and carried, the
// goals counting only with both keys, "reset" at any time, and the shortest route played to the
// end.

#include "game/minigames/MG_Maze.h"

#include "engine/core/CursorManager.h"
#include "game/minigames/kit/ObjectOps.h"
#include "tests/game/minigames/MirrorMazeSolver.h"

namespace hx::game::test
{
namespace
{
using namespace maze;

// Plays the maze as a player would, with a scene started, time stepped in frames and clicks sent
// at screen points, then reads the result from the puzzle's getters and the scene's objects. A
// frame has to pass after Start or a reset before there are arrows to click. Tests that follow a
// route keep their own pair of node numbers beside the puzzle, because an arrow's place depends on
// the node its token stands on.
class MirrorMaze : public MinigameWorld
{
public:
    CMG_Maze& Puzzle()
    {
        auto* puzzle = Get<CMG_Maze>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Slots count from 0 in the code but from 1 in the scene's names, so token 1's slot 1 is
    // "dir12".
    std::string Arrow(int t, int k) { return "dir" + std::to_string(t) + std::to_string(k + 1); }
    bool Shown(const std::string& id) { return !kit::IsHidden(Object(id.c_str())); }
    FloatPoint At(const std::string& id) { return Object(id.c_str())->GetPosition(); }
    // At 80 px a second 2320 ms covers 185.6 px, enough for the 180 px walk from node 0 to node 1.
    void Settle() { Wait(2320); }
};

TEST(MirrorMazeLinks, EveryLinkRunsBothWaysAndTheGoalsNeedTwelveClicks)
{
    const auto& links = CMG_Maze::GetLinks();
    for (int a = 0; a < CMG_Maze::kNodeCount; ++a)
        for (int k = 0; k < 4; ++k)
        {
            // Slots run up, left, down, right, and a negative entry means there is no way out on
            // that side.
            const int b = links[std::size_t(a)][std::size_t(k)];
            if (b < 0)
                continue;
            // Two slots further on is the opposite side: a way left (1) must come back as a way
            // right (3), and a way right (3) as (3 + 2) % 4 = 1.
            EXPECT_EQ(links[std::size_t(b)][std::size_t((k + 2) % 4)], a) << a << " slot " << k;
            // A token must never be able to cross into the other maze, so both ends of a link lie
            // on the same side of kFirstMazeNodes.
            EXPECT_EQ(a < CMG_Maze::kFirstMazeNodes, b < CMG_Maze::kFirstMazeNodes) << "one maze";
        }
    // With -1 for both key nodes the solver looks for the goals alone, without a detour for keys.
    EXPECT_EQ(Route({-1, -1}).size(), 12u);
    EXPECT_GT(Route().size(), 12u) << "the keys lie off the shortest way";
}

TEST_F(MirrorMaze, TheArrowsShowTheWaysOpenFromEachTokensNode)
{
    Start("MG_Maze", MirrorMazeScene());
    EXPECT_TRUE(Boxes().empty());
    // The arrows are laid out in a frame, not by Start, so nothing can be checked before this
    // step.
    Step();
    struct Case
    {
        int t, k;
        bool shown;
    } const cases[] = {{0, 0, true}, {0, 1, false}, {0, 2, false}, {0, 3, false},
                       {1, 0, true}, {1, 1, true},  {1, 2, false}, {1, 3, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Arrow(c.t, c.k));
        EXPECT_EQ(Shown(Arrow(c.t, c.k)), c.shown);
        if (!c.shown)
            continue;
        // Token 0 starts on node 0 and token 1 on node 23. Hidden arrows are skipped above, as
        // only a shown one needs the right place.
        const Spot want = ArrowAt(c.t == 0 ? 0 : 23, c.k);
        EXPECT_FLOAT_EQ(At(Arrow(c.t, c.k)).x, want.x);
        EXPECT_FLOAT_EQ(At(Arrow(c.t, c.k)).y, want.y);
    }
    // Up is turned by 3.1415 from straight down; left a quarter less.
    EXPECT_NEAR(Object("dir01")->GetAngle(), std::atan2(-0.0f, -1.0f) + 3.1415f, 1e-4f);
    // atan2(1, 0) is a quarter turn, so the expected angle is about 1.5708 + 3.1415 = 4.7123.
    EXPECT_NEAR(Object("dir12")->GetAngle(), std::atan2(1.0f, 0.0f) + 3.1415f, 1e-4f);
}

TEST_F(MirrorMaze, AClickMovesTheOtherTokenTheMirroredWayWhenItHasOne)
{
    // Mirrored means that up stays up while left and right change over. In the last case token 1
    // goes left to node 26, and token 0 stays on node 0 because it has no way right.
    struct Case
    {
        const char* what;
        int t, k;
        int want0, want1;
    } const cases[] = {
        {"up moves both up", 0, 0, 1, 24},
        {"the second's up moves the first up too", 1, 0, 1, 24},
        {"the second's left: the first has no right", 1, 1, 0, 26},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MG_Maze", MirrorMazeScene());
        Step();
        const Spot arrow = ArrowAt(c.t == 0 ? 0 : 23, c.k);
        EXPECT_FALSE(Click(arrow.x, arrow.y)) << "clicks go on to the scene";
        // The node numbers change with the click itself, while the tokens are still to walk there.
        EXPECT_EQ(Puzzle().GetNode(0), c.want0);
        EXPECT_EQ(Puzzle().GetNode(1), c.want1);
        EXPECT_EQ(Puzzle().GetState(), CMG_Maze::State::kMoving);
        Settle();
        // Compared exactly: a token has to end on its node, not a fraction of a frame's walk past
        // it.
        EXPECT_EQ(At("player0").x, kNode[c.want0].x);
        EXPECT_EQ(At("player0").y, kNode[c.want0].y);
        EXPECT_EQ(At("player1").x, kNode[c.want1].x);
        EXPECT_EQ(At("player1").y, kNode[c.want1].y);
        // Each case needs a fresh world. GoogleTest calls TearDown once more after the body, so it
        // has to bear a repeated call.
        TearDown();
    }
}

TEST_F(MirrorMaze, TokensWalkAtEightyPixelsASecondWithTheArrowsHidden)
{
    Start("MG_Maze", MirrorMazeScene());
    Step();
    const Spot up = ArrowAt(0, 0);
    Click(up.x, up.y);
    // No frame is stepped after the click, so the click itself must hide all eight arrows.
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE(Shown(Arrow(t, k)));
    Wait(1008); // 63 frames
    EXPECT_NEAR(At("player0").y, kNode[0].y - 80.0f * 1.008f, 0.01f);
    // The sign of the zero matters: atan2(-0, -1) is minus pi, which gives about -0.0001, while a
    // positive zero would give about 6.2831.
    EXPECT_NEAR(Object("player0")->GetAngle(), std::atan2(-0.0f, -1.0f) + 3.1415f, 1e-4f);
    const Spot again = ArrowAt(23, 0);
    Click(again.x, again.y);
    EXPECT_EQ(Puzzle().GetNode(1), 24) << "no new way while moving";
    // 1008 + 1248 = 2256 ms, or 180.48 px at 80 px a second, just past the longer walk.
    Wait(1248); // the first token has 180 px to go, the second 120
    EXPECT_EQ(At("player0").y, kNode[1].y);
    EXPECT_FALSE(Shown(Arrow(0, 3)));
    Step();
    Step();
    EXPECT_TRUE(Shown(Arrow(0, 3))) << "shown again the frame after both stop";
    EXPECT_EQ(Puzzle().GetState(), CMG_Maze::State::kWaiting);
}

TEST_F(MirrorMaze, ResetWorksInEveryStateAndTakesTheKeysBack)
{
    Start("MG_Maze", MirrorMazeScene());
    // Set to the pointer first, so that the hand can only come from the move over "reset".
    CCursorManager::Instance().SetCursor(CCursorManager::kPointer);
    EXPECT_TRUE(Move(int(kReset.x), int(kReset.y)));
    EXPECT_EQ(CCursorManager::Instance().GetCursor(), CCursorManager::kHand);
    Step();
    std::array<int, 2> nodes = {0, 23};
    const auto route = Route();
    std::size_t n = 0;
    // Stops at the click that picks up the first key. n is then the next click of the route, which
    // is played below to see the key carried along.
    while (!Puzzle().GetToken(0).hasKey && n < route.size())
        ClickArrow(*this, nodes, route[n++]);
    ASSERT_TRUE(Puzzle().GetToken(0).hasKey);
    EXPECT_EQ(At("Key0").x, Puzzle().GetToken(0).at.x);
    EXPECT_EQ(At("Key0").y, Puzzle().GetToken(0).at.y - 15.0f) << "carried above the token";
    ClickArrow(*this, nodes, route[n]);
    EXPECT_EQ(At("Key0").y, Puzzle().GetToken(0).at.y - 15.0f) << "and along";
    Click(kReset.x, kReset.y); // waiting for an arrow
    EXPECT_EQ(Puzzle().GetNode(0), 0);
    EXPECT_EQ(At("Key0").x, kNode[kKeyNode[0]].x);
    Wait(32);
    // The reset has put both tokens back, so the nodes array no longer holds and the start nodes
    // are used instead.
    const Spot first = ArrowAt(route[0].token == 0 ? 0 : 23, route[0].slot);
    Click(first.x, first.y);
    // One frame of walking takes the tokens off their nodes, so the position checks after the
    // reset mean something.
    Step();
    ASSERT_EQ(Puzzle().GetState(), CMG_Maze::State::kMoving);
    Click(kReset.x, kReset.y); // while moving
    EXPECT_EQ(Puzzle().GetNode(0), 0);
    EXPECT_EQ(Puzzle().GetNode(1), 23);
    EXPECT_FALSE(Puzzle().GetToken(0).hasKey);
    EXPECT_EQ(At("player0").x, kNode[0].x);
    EXPECT_EQ(At("player0").y, kNode[0].y);
    EXPECT_EQ(Object("player0")->GetAngle(), 0.0f);
    EXPECT_EQ(At("Key0").x, kNode[kKeyNode[0]].x);
    EXPECT_EQ(At("Key0").y, kNode[kKeyNode[0]].y);
    EXPECT_EQ(Puzzle().GetState(), CMG_Maze::State::kLayOut);
    Step();
    EXPECT_TRUE(Shown("dir01")) << "laid out again in the next frame";
}

TEST_F(MirrorMaze, TheGoalsCountOnlyWithBothKeys)
{
    Start("MG_Maze", MirrorMazeScene());
    Step();
    std::array<int, 2> nodes = {0, 23};
    // This route ignores the keys, so it brings both tokens to their goals, nodes 22 and 46,
    // without the pair of keys.
    for (const ArrowClick& click : Route({-1, -1}))
        ClickArrow(*this, nodes, click);
    EXPECT_EQ(Puzzle().GetNode(0), 22);
    EXPECT_EQ(Puzzle().GetNode(1), 46);
    EXPECT_EQ(Puzzle().GetState(), CMG_Maze::State::kWaiting) << "no keys: play goes on";
    EXPECT_FALSE(Puzzle().IsSolved());

    Click(kReset.x, kReset.y);
    Wait(32);
    PlayMirrorMaze(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(MirrorMaze, WinningAndLeavingAtOnceGivesTheModeBackOnce)
{
    Start("MG_Maze", MirrorMazeScene());
    Step();
    std::array<int, 2> nodes = {0, 23};
    const auto route = Route();
    // Stops one click short, so that the winning click can be made by hand and the walk after it
    // watched frame by frame.
    for (std::size_t n = 0; n + 1 < route.size(); ++n)
        ClickArrow(*this, nodes, route[n]);
    CMG_Maze& puzzle = Puzzle();
    // ClickArrow has kept nodes up to date, so this is where the last arrow lies now.
    const Spot last = ArrowAt(nodes[std::size_t(route.back().token)], route.back().slot);
    Click(last.x, last.y);
    ASSERT_TRUE(StepUntil([&] { return puzzle.IsSolved(); }, 200));
    EXPECT_EQ(puzzle.GetState(), CMG_Maze::State::kFinished);
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr);
    // Left before another frame runs. The win has already given the mode back, and leaving must
    // not do so again.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}
} // namespace
} // namespace hx::game::test
