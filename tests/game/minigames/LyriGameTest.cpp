// The lyre played through the manager: details placed only in order and only in their own glow,
// a placed detail staying put, every second click ending the hold, and the ninth detail
// completing the block once.

#include "game/minigames/LyriGame.h"

#include "tests/game/minigames/WorkshopScenes.h"

#include <algorithm>

namespace hx::game::test
{
namespace
{
using namespace lyre;

// The fixture runs the lyre in a scene and checks it from two sides: the puzzle's held and placed
// counts, and which scene objects are visible. A detail has three objects sharing a number:
// "object" lies in the heap, "detail" is the carried and then placed picture, and "glow" marks its
// place. Puzzle indices start at 0 and the ids at 1, so detail 4 is "object5".
class Lyre : public MinigameWorld
{
public:
    CLyriGame& Puzzle()
    {
        auto* puzzle = Get<CLyriGame>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    bool Shown(const std::string& id) { return !Hidden(*m_Level, ("puzzle/" + id).c_str()); }
    // Counts just the "click" sounds, so any other sound the hud records does not disturb the
    // total.
    std::size_t Clicks() const
    {
        return std::size_t(std::count(m_Hud.sounds.begin(), m_Hud.sounds.end(), "click"));
    }
};

TEST_F(Lyre, OnlyTheNextDetailStaysAndOnlyInItsOwnGlow)
{
    struct Case
    {
        const char* what;
        int detail, glow;
        bool fits;
    } const cases[] = {
        {"the next detail in its glow", 0, 0, true},
        {"a later detail in its own glow", 4, 4, false},
        {"the next detail in a later glow", 0, 1, false},
        {"a drop beside every glow", 0, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("MILyri", LyreScene());
        m_Hud.sounds.clear();
        // Only the glow of the next detail in order is lit at the start, which is why the fifth is
        // checked as hidden.
        EXPECT_TRUE(Shown("glow1"));
        EXPECT_FALSE(Shown("glow5"));
        EXPECT_FALSE(Click(HeapX(c.detail), HeapY(c.detail))) << "never taken";
        EXPECT_EQ(Puzzle().GetHeld(), c.detail);
        const std::string n = std::to_string(c.detail + 1);
        EXPECT_FALSE(Shown("object" + n));
        Move(700, 300);
        EXPECT_FLOAT_EQ(Object(("detail" + n).c_str())->GetPosition().x, 700) << "follows the pointer";
        // A glow of -1 means a drop at (640, 420), left of the glows, whose centres start at x =
        // 880, and above the heap rows at y = 500 and 580.
        EXPECT_FALSE(c.glow >= 0 ? Click(GlowX(c.glow), GlowY(c.glow)) : Click(640, 420));
        EXPECT_EQ(Puzzle().GetHeld(), -1) << "a second click always ends the hold";
        EXPECT_EQ(Clicks(), 2u);
        EXPECT_EQ(Puzzle().GetPlacedCount(), c.fits ? 1 : 0);
        EXPECT_EQ(Shown("detail" + n), c.fits);
        EXPECT_EQ(Shown("object" + n), !c.fits);
        // The second glow lights up once the first detail is placed; a refused drop must leave the
        // order where it was.
        EXPECT_EQ(Shown("glow2"), c.fits);
        if (c.fits)
        {
            EXPECT_FLOAT_EQ(Object("detail1")->GetPosition().x, GlowX(0));
        }
        TearDown();
    }
}

TEST_F(Lyre, APlacedDetailStaysAndTheNinthCompletesTheBlockOnce)
{
    Start("MILyri", LyreScene());
    CLyriGame& puzzle = Puzzle();
    EXPECT_EQ(puzzle.GetHintObject(""), nullptr) << "no hint while it runs";
    Fit(*this, 0, 0);
    EXPECT_FALSE(Click(HeapX(0), HeapY(0)));
    EXPECT_FALSE(Click(GlowX(0), GlowY(0)));
    EXPECT_EQ(puzzle.GetHeld(), -1) << "the placed detail cannot be picked up";
    for (int k = 1; k < 8; ++k)
        Fit(*this, k, k);
    EXPECT_EQ(puzzle.GetPlacedCount(), 8);
    // The last detail is clicked directly because Fit() steps after each click, and a frame would
    // pass before the unsolved state could be checked.
    Click(HeapX(8), HeapY(8));
    Click(GlowX(8), GlowY(8));
    EXPECT_EQ(puzzle.GetPlacedCount(), 9);
    EXPECT_FALSE(puzzle.IsSolved()) << "not before the update";
    m_Manager->Update();
    EXPECT_TRUE(puzzle.IsSolved());
    EXPECT_EQ(m_Hud.pops, 1);
    Click(GlowX(0), GlowY(0));
    EXPECT_EQ(puzzle.GetHeld(), -1) << "nothing comes out of the finished lyre";
    // A further frame after the solving update must not end the block again, so the pop count is
    // compared once more below.
    Step();
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
}

TEST_F(Lyre, TheSolverPlaysItToTheEnd)
{
    Start("MILyri", LyreScene());
    // The solver looks up all eighteen objects before its first click and returns false if one is
    // absent, so the lookup must accept plain ids such as "glow1".
    ASSERT_TRUE(PlayLyre(*this, [this](const char* id) { return Object(id); }));
    EXPECT_TRUE(PrizeShown());
}
} // namespace
} // namespace hx::game::test
