// The three-position machine played through the manager: turns right and left through the clip's
// halves with their arrows, refused turns at the ends and during a turn, the say box at rest, the
// clip time each frame, a clip with nothing to play, a point over both areas, and that it never
// completes by itself.

#include "game/minigames/MG_Avtomat9.h"

#include "engine/misc/anim/ClipLibrary.h"
#include "game/minigames/kit/ObjectOps.h"
#include "tests/game/minigames/ToyScenes.h"

#include <filesystem>
#include <fstream>

namespace hx::game::test
{
namespace
{
// "turn" runs once over a second; "spin" only loops, so it has no length to play.
const char* kClips = R"(<?xml version="1.0" encoding="utf-8"?>
<Clips>
<Clip id="turn" w="64" h="64">
  <image id="m" i_id="white" vis="true" at="0">
    <kp t="0" p="10 10" py="-2 -2 2 -2 2 2 -2 2" c="-1" itpl="true"/>
    <kp t="1000" p="50 10" py="-2 -2 2 -2 2 2 -2 2" c="-1"/>
  </image>
</Clip>
<Clip id="spin" w="64" h="64">
  <image id="m" i_id="white" vis="true" at="1">
    <kp t="0" p="10 10" py="-2 -2 2 -2 2 2 -2 2" c="-1" itpl="true"/>
    <kp t="1000" p="50 10" py="-2 -2 2 -2 2 2 -2 2" c="-1"/>
  </image>
</Clip>
</Clips>
)";

constexpr float kRightX = 900;
constexpr float kLeftX = 380;
constexpr float kArrowY = 600;

// Each area is given by its corner, 60 px up and left of its click point, so a 120 px square is
// centred on it: "aleft" spans x 320 to 440 and "aright" 840 to 960. The parameters swap the clip
// or widen the left area.
std::string MachineScene(const char* clip = "turn", float leftWidth = 120)
{
    return ImageXml("", "white", 640, 780, 8, 8) +
           CornerAreaXml("aleft", kLeftX - 60, kArrowY - 60, leftWidth, 120) +
           CornerAreaXml("aright", kRightX - 60, kArrowY - 60, 120, 120) +
           ImageXml("left", "mark", kLeftX, kArrowY - 100, 40, 40, true) +
           ImageXml("right", "mark", kRightX, kArrowY - 100, 40, 40, true) +
           "<clip id=\"clip\" guid=\"CL1\" clip_id=\"" + clip +
           "\" offset=\"640 300\" size=\"64 64\" animation_flags=\"0\"/>";
}

class Machine : public MinigameWorld
{
public:
    // The clips are written and loaded once for the whole suite, before a scene asks for one by
    // id. The file goes into a properties folder under the working directory.
    static void SetUpTestSuite()
    {
        MinigameWorld::SetUpTestSuite();
        std::filesystem::create_directories("properties");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Load reads the file.
        std::ofstream("properties/clips.xml", std::ios::binary | std::ios::trunc) << kClips;
        misc::anim::CClipLibrary::Instance().Load();
    }
    // Undoes the setup in reverse order, so the library, which is one shared instance, does not
    // keep these clips for other suites. The whole properties folder is deleted, so nothing else
    // may be kept there.
    static void TearDownTestSuite()
    {
        misc::anim::CClipLibrary::Instance().Clear();
        std::filesystem::remove_all("properties");
        MinigameWorld::TearDownTestSuite();
    }
    CMG_Avtomat9& Puzzle()
    {
        auto* puzzle = Get<CMG_Avtomat9>();
        EXPECT_NE(puzzle, nullptr);
        return *puzzle;
    }
    // Right and Left return whether the click was taken, which is how the tests tell a refused
    // turn from an accepted one.
    bool Right() { return Click(kRightX, kArrowY); }
    bool Left() { return Click(kLeftX, kArrowY); }
    bool Arrow(const char* id) { return !kit::IsHidden(Object(id)); }
};

TEST_F(Machine, ItTakesNoModeAndSaysNothingAtTheStart)
{
    Start("MG_Avtomat9", MachineScene());
    EXPECT_TRUE(m_Hud.modes.empty());
    EXPECT_FALSE(m_Hud.skipShown);
    // Half of the one-second clip: the three positions rest at 0, 500 and 1000 ms.
    EXPECT_EQ(Puzzle().GetHalfLength(), 500);
    Wait(200);
    EXPECT_TRUE(m_Hud.said.empty());
    EXPECT_FALSE(Left()) << "at the start it cannot turn left";
}

TEST_F(Machine, TurnsPlayHalfTheClipAndNameThePositionAtRest)
{
    Start("MG_Avtomat9", MachineScene());
    // The said lists are cumulative. A taken turn adds the number for the position reached, and a
    // refused one leaves the list as it was.
    const struct
    {
        bool right;
        bool taken;
        int position;
        std::vector<std::int32_t> said;
    } turns[] = {
        {true, true, 1, {1677}},
        {true, true, 2, {1677, 1676}},
        {true, false, 2, {1677, 1676}},
        {false, true, 1, {1677, 1676, 1677}},
        {false, true, 0, {1677, 1676, 1677, 1675}},
        {false, false, 0, {1677, 1676, 1677, 1675}},
    };
    for (const auto& turn : turns)
    {
        const int from = Puzzle().GetPosition();
        const char* arrow = turn.right ? "right" : "left";
        EXPECT_EQ(turn.right ? Right() : Left(), turn.taken);
        // The position changes with the click itself, while the clip still has its half to play;
        // the state tells whether the machine has arrived.
        EXPECT_EQ(Puzzle().GetPosition(), turn.position);
        if (turn.taken)
        {
            EXPECT_TRUE(Arrow(arrow));
            EXPECT_FALSE(Right() || Left()) << "nothing is taken during a turn";
            int last = from * 500;
            while (Puzzle().GetState() != CMG_Avtomat9::State::kAtRest)
            {
                Step();
                const int time = Puzzle().GetClipTime();
                // Each frame moves the clip by 16 ms, and the last one stops at the target instead
                // of passing it. Turning right from 0, 31 frames reach 496, and the 32nd gives
                // 500, not 512. Turning left counts down the same way.
                EXPECT_EQ(time, Puzzle().GetState() == CMG_Avtomat9::State::kAtRest
                                    ? turn.position * 500
                                    : last + (turn.right ? 16 : -16));
                last = time;
            }
            EXPECT_FALSE(Arrow(arrow));
        }
        EXPECT_EQ(m_Hud.said, turn.said);
    }
    Wait(2000);
    EXPECT_FALSE(PrizeShown()) << "it never completes by itself";
    // The manager still holds the block, since nothing here has completed it.
    EXPECT_EQ(m_Manager->GetHeldCount(), 1u);
}

TEST_F(Machine, AClipWithNothingToPlayEndsEveryTurnAtOnce)
{
    // A clip that just loops gives a half length of 0. The turn is still accepted and the position
    // named, but one frame is enough to end it and the clip stays at 0.
    Start("MG_Avtomat9", MachineScene("spin"));
    EXPECT_EQ(Puzzle().GetHalfLength(), 0);
    EXPECT_TRUE(Right());
    Step();
    EXPECT_EQ(Puzzle().GetState(), CMG_Avtomat9::State::kAtRest);
    EXPECT_EQ(Puzzle().GetClipTime(), 0);
    EXPECT_EQ(m_Hud.said, (std::vector<std::int32_t>{1677}));
}

TEST_F(Machine, APointOverBothAreasTurnsRightWhenItCanElseLeft)
{
    // "aleft" stretched to cover "aright" too.
    Start("MG_Avtomat9", MachineScene("turn", kRightX - kLeftX + 120));
    EXPECT_TRUE(Right());
    EXPECT_EQ(Puzzle().GetState(), CMG_Avtomat9::State::kTurningRight);
    Wait(600);
    // The second click reaches the last position. Each wait of 600 ms outlasts the 500 ms half, so
    // the next click does not fall into a turn. From there the same point can no longer turn right
    // and falls to the left area.
    Right();
    Wait(600);
    EXPECT_TRUE(Right());
    EXPECT_EQ(Puzzle().GetState(), CMG_Avtomat9::State::kTurningLeft);
}

TEST_F(Machine, PointsAreTakenIntoTheSceneThroughTheView)
{
    Start("MG_Avtomat9", MachineScene());
    // The view is set smaller, so pointer positions have to be scaled up: the click at 450, 300
    // must land on the arrow area at 900, 600.
    m_View.SetViewSize(640, 400);
    EXPECT_TRUE(Click(kRightX / 2, kArrowY / 2));
    EXPECT_EQ(Puzzle().GetPosition(), 1);
}

TEST_F(Machine, AMissingClipIsReportedAndTheMachineStillTurns)
{
    // With no clip in the scene, a turn has no length, so a single frame brings the machine to
    // rest and the position is named.
    Start("MG_Avtomat9",
          ImageXml("", "white", 640, 780, 8, 8) + CornerAreaXml("aright", kRightX - 60, kArrowY - 60, 120, 120));
    EXPECT_FALSE(Boxes().empty()) << "the author is told";
    EXPECT_TRUE(Right());
    Step();
    EXPECT_EQ(m_Hud.said, (std::vector<std::int32_t>{1677}));
}
TEST_F(Machine, AfterALoadMidTurnNoArrowIsLitAndTheMachineTurnsFromTheStart)
{
    Start("MG_Avtomat9", MachineScene());
    ASSERT_TRUE(Right());
    // 100 ms is well inside the 500 ms turn, so the level is saved with the right arrow showing.
    // The turn itself does not come back after the load, so the puzzle has to hide that arrow and
    // start from position 0.
    Wait(100);
    ASSERT_TRUE(Arrow("right"));
    ASSERT_TRUE(LoadLevelShowing(SaveLevel(), SaveMinigames(), "puzzle"));
    EXPECT_FALSE(Arrow("right")) << "the arrow of a turn that is gone";
    EXPECT_FALSE(Arrow("left"));
    EXPECT_EQ(Puzzle().GetPosition(), 0);
    EXPECT_FALSE(Left()) << "at the start it cannot turn left";
    EXPECT_TRUE(Right());
    EXPECT_TRUE(Arrow("right"));
}

TEST_F(Machine, AfterALoadItLooksAndPlaysAsAFreshStart)
{
    Start("MG_Avtomat9", MachineScene());
    ExpectALoadToBeAFreshStart();
}
} // namespace
} // namespace hx::game::test
