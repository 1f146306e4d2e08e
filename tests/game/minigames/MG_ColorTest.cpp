// The colour pipette played through the manager: taking, loading and letting go of the pipette,
// where the carried pipette is drawn, filling and cross-fading glasses (read back as pixels),
// pours that fall through, the winning colours finishing it, and a group that lacks objects.

#include "game/minigames/MG_Color.h"

#include "qe/GroupObject.h"
#include "qe/Scene.h"

#include "tests/game/minigames/ColourPipetteSolver.h"

namespace hx::game::test
{
namespace
{
using namespace pipette;

// Clicks wells, glasses and the stand by their positions and reads results both from the puzzle's
// state and from drawn pixels.
class ColourPipette : public MinigameWorld
{
public:
    void StartGlasses(const char* leaveOut = "") { Start("MG_Color", ColourPipetteScene(leaveOut)); }
    CMG_Color& Puzzle()
    {
        auto* puzzle = Get<CMG_Color>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Needs the pipette already in hand, since wells and glasses refuse clicks without it.
    // Afterwards it is still loaded and can fill another glass.
    void Pour(int colour, int glass)
    {
        EXPECT_TRUE(Click(WellX(colour), kWellY));
        EXPECT_TRUE(Click(GlassX(glass), kGlassY));
    }
    // Looks inside the "color" group of the puzzle scene. The hidden flag is tested as a single
    // bit, so other state bits do not disturb the answer.
    bool ChildHidden(const std::string& id)
    {
        const qe::CSceneObject* child =
            m_Level->FindScene(NameKey("puzzle"))->GetGroup(NameKey("color"))->FindChild(NameKey(id.c_str()));
        EXPECT_NE(child, nullptr);
        return child != nullptr && (child->GetState() & qe::CSceneObject::kHidden) != 0;
    }
    static int Red(std::uint32_t pixel) { return int((pixel >> 16) & 0xFF); }
    static int Green(std::uint32_t pixel) { return int((pixel >> 8) & 0xFF); }
};

TEST_F(ColourPipette, ThePipetteIsTakenLoadedCarriedAndLetGo)
{
    StartGlasses();
    EXPECT_TRUE(Puzzle().IsComplete());
    EXPECT_FALSE(Click(GlassX(0), kGlassY)) << "nothing in hand, nothing to pour";
    EXPECT_FALSE(Click(WellX(0), kWellY));
    ASSERT_TRUE(Click(kStandX, kStandY));
    EXPECT_EQ(Puzzle().GetPipetteState(), CMG_Color::kPipetteCarried);
    EXPECT_TRUE(ChildHidden("piptake"));
    Move(700, 400);
    Step();
    EXPECT_EQ(Puzzle().GetPipetteRect().x, 700.0f);
    // The rectangle starts at its top: 400 - 120 + 5 puts it at 285, and a height of 120 brings
    // the lower end to 405, 5 px under the pointer. Its left edge is at the pointer's x.
    EXPECT_EQ(Puzzle().GetPipetteRect().y, 400.0f - 120.0f + 5.0f) << "its lower end just below the pointer";
    ASSERT_TRUE(Click(WellX(2), kWellY));
    EXPECT_EQ(Puzzle().GetHeldColour(), 2);
    EXPECT_TRUE(Click(WellX(2), kWellY)) << "the held colour's well lets it go";
    EXPECT_EQ(Puzzle().GetPipetteState(), CMG_Color::kPipetteGliding);
    EXPECT_FALSE(Click(GlassX(0), kGlassY)) << "a pipette on its way back pours nothing";
    EXPECT_EQ(Puzzle().GetGlassState(0), CMG_Color::kEmpty);
    // 1008 ms is 63 frames of 16 ms, enough for the glide back to end.
    Wait(1008);
    EXPECT_EQ(Puzzle().GetPipetteState(), CMG_Color::kPipetteResting);
    EXPECT_EQ(Puzzle().GetHeldColour(), -1);
    EXPECT_FALSE(ChildHidden("piptake"));
    // A resting pipette is compared by its centre, because the stand's position is a centre and
    // the rectangle holds a corner.
    const FloatRect rect = Puzzle().GetPipetteRect();
    EXPECT_FLOAT_EQ(rect.x + rect.width / 2, kStandX) << "back on its stand";
    EXPECT_FLOAT_EQ(rect.y + rect.height / 2, kStandY);
}

TEST_F(ColourPipette, AGlassFadesInCrossFadesAndIgnoresPoursWhileFading)
{
    StartGlasses();
    ASSERT_TRUE(Click(kStandX, kStandY));
    Pour(0, 0);
    EXPECT_EQ(Puzzle().GetGlassState(0), CMG_Color::kFilling);
    EXPECT_TRUE(Click(GlassX(1), kGlassY)) << "one load fills several glasses";
    EXPECT_EQ(Puzzle().GetGlassColour(1), 0);
    Wait(496);
    auto frame = DrawFrame();
    // 496 ms of a one-second fade gives 0.496 * 255, about 126. The sample is taken 20 px left of
    // the glass centre, because the carried pipette is drawn from the pointer's x to the right and
    // would cover the centre.
    EXPECT_NEAR(Red(At(frame, GlassX(0) - 20, kGlassY)), 127, 12) << "half faded in";

    ASSERT_TRUE(Click(WellX(1), kWellY));
    // The click counts as taken although nothing is poured: the glass keeps colour 0 and the
    // pipette is sent home.
    EXPECT_TRUE(Click(GlassX(0), kGlassY)) << "still filling: the pipette goes back instead";
    EXPECT_EQ(Puzzle().GetPipetteState(), CMG_Color::kPipetteGliding);
    EXPECT_EQ(Puzzle().GetGlassColour(0), 0);
    // Long enough for both the glide home and the first fill to end, so the next pour meets a
    // filled glass and changes it.
    Wait(1100);

    ASSERT_TRUE(Click(kStandX, kStandY));
    Pour(1, 0);
    EXPECT_EQ(Puzzle().GetGlassState(0), CMG_Color::kChanging);
    Wait(496);
    frame = DrawFrame();
    // The old red, at half strength about 127, lies under a new colour that is itself half opaque,
    // so about half of it shows through: 64. The new green on top reaches 127.
    EXPECT_NEAR(Red(At(frame, GlassX(0) - 20, kGlassY)), 64, 12) << "the old colour half gone, under";
    EXPECT_NEAR(Green(At(frame, GlassX(0) - 20, kGlassY)), 127, 12) << "the new one half come";
    Wait(600);
    EXPECT_EQ(Puzzle().GetGlassState(0), CMG_Color::kFilled);
    EXPECT_EQ(Puzzle().GetGlassColour(0), 1);
    Move(700, 300);
    Step();
    frame = DrawFrame();
    EXPECT_EQ(At(frame, GlassX(0) - 20, kGlassY), 0xFF00FF00u);
    EXPECT_EQ(At(frame, 700, 300), 0xFF00FF00u) << "the loaded pipette follows the pointer";
}

TEST_F(ColourPipette, TheWinningColoursFinishItAndStayShown)
{
    StartGlasses();
    PlayColourPipette(*this);
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    // Goes through all 16 glass and colour pairs: in each glass just the goal colour may be
    // visible.
    for (int glass = 0; glass < 4; ++glass)
        for (int colour = 0; colour < 4; ++colour)
            EXPECT_EQ(ChildHidden("color" + std::to_string(glass) + "_" + std::to_string(colour)),
                      colour != kGoal[glass]);
}

TEST_F(ColourPipette, AGroupLackingObjectsIsLoggedAndNothingCrashes)
{
    // Each name is left out of a new scene in turn. A full round of clicks, draws and frames then
    // follows, so that taking, pouring and drawing all run with that object absent.
    for (const char* missing : {"pipdrag", "asteklo2", "pip_3", "color1_0", "atake", "piptake"})
    {
        SCOPED_TRACE(missing);
        StartGlasses(missing);
        EXPECT_FALSE(Puzzle().IsComplete());
        Click(kStandX, kStandY);
        for (int k = 0; k < 4; ++k)
        {
            Click(WellX(k), kWellY);
            Click(GlassX(k), kGlassY);
            DrawFrame();
            Step();
        }
        Wait(1100);
        DrawFrame();
        // The puzzle must not count as finished when an object is lacking, so the manager still
        // holds it.
        EXPECT_EQ(m_Manager->GetHeldCount(), 1u);
        TearDown();
    }
}
} // namespace
} // namespace hx::game::test
