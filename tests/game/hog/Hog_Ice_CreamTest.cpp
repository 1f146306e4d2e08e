// The ice-cream scene through the manager: its three chains played by real clicks to the block's
// completion, every missed drop, the code lock's wheels, settling and closing, the hint corner with
// an object in hand, leaving and coming back, a loaded game starting over and a damaged scene.

#include "game/hog/Hog_Ice_Cream.h"

#include "game/minigames/kit/MinigameHud.h"
#include "tests/game/hog/HogWorld.h"
#include "tests/game/hog/IceCreamSolver.h"
#include "tests/game/hog/StepSceneWorld.h"

#include <string>
#include <vector>

namespace hx::game::test
{
namespace
{
// Plays the ice-cream scene from generated quest XML, with the manager receiving real pointer
// presses. The small builders make the objects, IceCreamScene joins them into groups, and the
// fixture starts a level from that text. One layout, kAt, supplies the coordinates both to the XML
// and to the presses, so an object and the click aimed at it stay together when a point moves.
// Tests then alternate presses with waits, because a clip or a turned wheel needs frames to finish
// before the next step counts. Checks read the scene's state, the lock, the hidden flags of child
// objects and the recorded HUD calls.
std::string Clip(const std::string& id, HogPoint at, const char* clip = "step")
{
    return StepClip(id, at, clip);
}
std::string Img(const std::string& id, HogPoint at, float size = 60)
{
    return StepImage(id, at, size);
}
std::string Box(const std::string& id, HogPoint at, float half = 40)
{
    return StepArea(id, at, half);
}

// Filled by position, so the order must follow the fields of IceCreamLayout: four points of the
// first chain, five of the second, the three wheels, four of the third, then the items. The clip
// time is left out and keeps its default of 1200 ms. The items stand at y 620 and are 50 high, so
// they end at y 645, clear of the panel's clickable part at y 700.
const IceCreamLayout kAt{
    {150, 150},
    {175, 350},
    {350, 150},
    {175, 480},
    {550, 150},
    {550, 350},
    {550, 480},
    {750, 350},
    {750, 480},
    {HogPoint{520, 300}, HogPoint{640, 300}, HogPoint{760, 300}},
    {950, 150},
    {950, 350},
    {1125, 350},
    {1125, 150},
    {{250, 620}, {1000, 620}},
};
// The lock's background spans 390..890 x 100..600; the frame 332..948 x 42..658.
constexpr HogPoint kLockInside{640, 500};
// Out on both axes: x 100 is left of the frame's 332 and y 700 is below its 658.
constexpr HogPoint kOutsideFrame{100, 700};
constexpr HogPoint kNothing{640, 660};

// Builds the objects' XML and drops the one group, or the outer background, whose id equals
// leaveOut; an empty leaveOut matches no id and keeps everything.
std::string IceCreamScene(const std::string& leaveOut = "")
{
    std::string xml;
    auto add = [&](const std::string& id, const std::string& text)
    {
        // The text arrives already built, so a group left out has still used up its guid numbers;
        // the remaining guids stay unique but are not consecutive.
        if (id != leaveOut)
            xml += text;
    };
    // This group holds the lock. Each wheel's clip lies on the same point as its picture, so one
    // press point serves both. The "tfon" and "tcod" in here are children of the group, distinct
    // from the scene's own "tfon" and from the "tcod" of "superhog_1"; leaving out "tfon" does not
    // touch this one.
    add("window",
        HogGroup("window", Img("tf0", kAt.wheels[0], 80) + Img("tf1", kAt.wheels[1], 80) +
                               Img("tf2", kAt.wheels[2], 80) + Clip("cn0", kAt.wheels[0], "wheel") +
                               Clip("cn1", kAt.wheels[1], "wheel") + Clip("cn2", kAt.wheels[2], "wheel") +
                               Img("tcod", {640, 520}, 80) + Img("tfon", {640, 350}, 500)));
    // The cloth and the stick are both dropped on "ashlapa", so both clips are placed there. What
    // a press there does depends on what is held and on whether the cloth has been used.
    add("superhog_0",
        HogGroup("superhog_0", Img("platok", kAt.platok) + Box("ashlapa", kAt.ashlapa) +
                                   Clip("cplatok", kAt.ashlapa) + Img("tpalocka", kAt.apalocka) +
                                   Box("apalocka", kAt.apalocka, 30) + Clip("cpalocka", kAt.ashlapa) +
                                   Img("tplatokend", kAt.ashlapa) + Img("tcrol", kAt.tcrol)));
    // The spike's picture and its area share a point, as do "aball" with its two clips and
    // "asumka" with its two, so each step of this chain needs a single coordinate.
    add("superhog_1", HogGroup("superhog_1", Img("tspica", kAt.aspica) + Box("aspica", kAt.aspica, 30) +
                                                 Box("aball", kAt.aball) + Clip("cball", kAt.aball) +
                                                 Clip("cballspica", kAt.aball) + Img("tcod", kAt.tcod) +
                                                 Box("asumka", kAt.asumka) + Clip("csumka", kAt.asumka) +
                                                 Clip("csumkaa", kAt.asumka) + Img("truchka", kAt.truchka)));
    // The drop area "apod" gets 70 where the other areas have 30 or 40. Around (1125, 350) that
    // reaches down to y 420, while the 60-high "tpodok" at y 480 starts at 450, so the two do not
    // overlap.
    add("superhog_2",
        HogGroup("superhog_2",
                 Box("akistochka", kAt.akistochka, 30) + Img("tkistochka", kAt.akistochka) +
                     Box("acolor", kAt.acolor) + Clip("ccolor", kAt.acolor) + Clip("ckistrgb", kAt.acolor) +
                     Img("tyashik", kAt.apod) + Clip("cpodkras", kAt.apod) + Box("apod", kAt.apod, 70) +
                     Img("tyashcol", kAt.apod) + Img("tlenta", kAt.tlenta) + Img("tmovelenta", kAt.tlenta) +
                     Clip("tpodlenta", kAt.apod) + Img("tpodok", {1125, 480})));
    // The hint text sits on the group, not on its picture, and runs on from 3801: "hog_0" gets
    // "3801" and "hog_1" gets "3802".
    for (std::size_t k = 0; k < kAt.items.size(); ++k)
        xml += HogGroup("hog_" + std::to_string(k), Img("image", kAt.items[k], 50), std::to_string(3801 + k));
    // Centred at (640, 400) with the design size, it covers the screen exactly. It is the object
    // GetHintObject names at the start, and a scene without it gives null there.
    if (leaveOut != "tfon")
        xml += HogImage("tfon", 640, 400, 1280, 800, "", 0, "blue");
    return xml;
}

// Fixture for one ice-cream scene. It adds shortcuts to the world's helpers and holds no state of
// its own, so a test may start the scene several times.
class IceCream : public StepSceneWorld
{
public:
    void StartScene(const std::string& leaveOut = "")
    {
        // The minigame and the scene carry the same name, so Show("HOG_Ice_Cream") in the tests
        // returns to the scene that holds the block.
        Start("HOG_Ice_Cream", IceCreamScene(leaveOut), {}, "HOG_Ice_Cream");
    }
    CHog_Ice_Cream* Scene() { return Get<CHog_Ice_Cream>(); }
    // Hides the world's At, which reads a pixel from a drawn frame; the drawing test therefore has
    // to write HogWorld::At. The child must exist, as its position is read without a check.
    HogPoint At(const char* group, const char* id) const
    {
        const FloatPoint p = Child(group, id)->GetPosition();
        return {p.x, p.y};
    }
    // Plays the second chain up to the open lock: spike onto the ball, the clip waited out, then
    // the note taken and pressed onto the bag, which places it and opens the lock in one press.
    // The answers are dropped, so a test that depends on the lock asserts IsOpen itself.
    void OpenLockWithNote()
    {
        Press(kAt.aspica);
        Press(kAt.aball);
        Wait(600);
        Press(kAt.tcod);
        Press(kAt.asumka);
    }
};

TEST_F(IceCream, ItTakesTheHudQuietlyInModeSevenWithThreeTaskLinesFirst)
{
    // The HUD is checked before any press, so the values come from the scene's start alone.
    StartScene();
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_EQ(m_Hud.tip, CHog_Ice_Cream::kTipId);
    EXPECT_FALSE(m_Hud.panelShown);
    EXPECT_FALSE(m_Hud.skipShown);
    ASSERT_NE(Scene(), nullptr);
    EXPECT_STREQ(Scene()->GetHintObject("")->GetId().c_str(), "tfon");
    const auto lines = Scene()->GetPanel().GetLines();
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(lines[std::size_t(k)].isTask) << k;
    EXPECT_FALSE(lines[3].isTask);
    EXPECT_EQ(Scene()->GetHintTargets().GetCount(), 3);
    // The objects the chains wait to show start hidden; the ones to take start shown.
    EXPECT_TRUE(ChildHidden("superhog_0", "tcrol"));
    EXPECT_TRUE(ChildHidden("superhog_1", "tcod"));
    EXPECT_TRUE(ChildHidden("superhog_2", "tmovelenta"));
    EXPECT_FALSE(ChildHidden("superhog_2", "tlenta"));
    EXPECT_TRUE(ChildHidden("window", "tfon"));
}

TEST_F(IceCream, TheSolverPlaysEveryChainAndTheBlockCompletesOnce)
{
    StartScene();
    // The solver answers true only when every click was taken, so one press that falls through to
    // the scene's script fails here even if the scene still completes.
    EXPECT_TRUE(SolveIceCream(*this, kAt));
    EXPECT_TRUE(PrizeShown());
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Manager->GetHeldCount(), 0u);
    EXPECT_TRUE(ChildHidden("superhog_0", "tcrol"));
    EXPECT_FALSE(ChildHidden("superhog_0", "tplatokend"));
    EXPECT_FALSE(ChildHidden("superhog_1", "csumkaa"));
    EXPECT_TRUE(ChildHidden("superhog_2", "tyashik"));
    // Leaving after completion must not pop the HUD mode a second time, so the count stays at 1.
    Show("hall");
    EXPECT_EQ(m_Hud.pops, 1);
    EXPECT_EQ(m_Hud.popsOnEmpty, 0);
}

TEST_F(IceCream, TheLastItemAloneDoesNotSolveWhileATaskLineStands)
{
    StartScene();
    // Both items are removed, each with 1100 ms for its removal, while no chain has been played.
    // The three task lines still stand, so the scene has to stay unsolved and idle.
    for (const HogPoint& item : kAt.items)
    {
        EXPECT_TRUE(Press(item));
        Wait(1100);
    }
    EXPECT_FALSE(Scene()->IsSolved());
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kIdle);
}

// Each holding state, a press off its drop area: the object goes back where it was taken.
TEST_F(IceCream, AMissedDropPutsTheObjectBack)
{
    struct Case
    {
        const char* name;
        std::vector<HogPoint> before;
        HogPoint take;
        const char* group;
        const char* held;
        CHog_Ice_Cream::State holding;
    };
    // One row for each object that can be taken at the very start, with the group and child whose
    // position must come back.
    const std::vector<Case> cases = {
        {"cloth", {}, kAt.platok, "superhog_0", "platok", CHog_Ice_Cream::State::kHoldCloth},
        {"stick", {}, kAt.apalocka, "superhog_0", "tpalocka", CHog_Ice_Cream::State::kHoldStick},
        {"spike", {}, kAt.aspica, "superhog_1", "tspica", CHog_Ice_Cream::State::kHoldSpike},
        {"brush", {}, kAt.akistochka, "superhog_2", "tkistochka", CHog_Ice_Cream::State::kHoldBrush},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case needs an untouched scene, so the world is started and torn down inside the
        // loop. The test framework calls TearDown once more after the body and does not call SetUp
        // between cases, so TearDown has to bear a repeat and StartScene has to work after it.
        StartScene();
        // Read before the press, because a held object follows the pointer and its own position is
        // lost from then on.
        const HogPoint origin = At(c.group, c.held);
        EXPECT_TRUE(Press(c.take));
        EXPECT_EQ(Scene()->GetState(), c.holding);
        // (300, 560) lies on none of the scene's areas: the nearest item covers x 225..275 and y
        // 595..645. The held object's centre must land exactly on the pointer.
        Move(300, 560);
        EXPECT_EQ(At(c.group, c.held).x, 300.0f);
        // The missed drop is still a taken press, so it does not reach the scene's script. The
        // dipped brush behaves differently and answers false.
        EXPECT_TRUE(Press({300, 560}));
        EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kIdle);
        EXPECT_EQ(At(c.group, c.held).x, origin.x);
        EXPECT_EQ(At(c.group, c.held).y, origin.y);
        TearDown();
    }
}

TEST_F(IceCream, TheStickTakenBeforeTheClothIsUsedMissesTheTray)
{
    StartScene();
    EXPECT_TRUE(Press(kAt.apalocka));
    // The tray accepts the stick only once the cloth has been used. Before that, a press on the
    // right spot counts as a miss and the stick returns to (350, 150).
    EXPECT_TRUE(Press(kAt.ashlapa));
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kIdle);
    EXPECT_FALSE(ChildHidden("superhog_0", "tpalocka"));
    EXPECT_EQ(At("superhog_0", "tpalocka").x, kAt.apalocka.x);
}

TEST_F(IceCream, AMissedDipLeavesTheBrushUndippedAndPassesThePressOn)
{
    StartScene();
    EXPECT_TRUE(Press(kAt.akistochka));
    EXPECT_TRUE(Press(kAt.acolor));
    Wait(600);
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kHoldDippedBrush);
    EXPECT_FALSE(ChildHidden("superhog_2", "ckistrgb"));
    // This miss ends the hold and also hands the press on, so the answer is false although the
    // state changed.
    EXPECT_FALSE(Press({300, 560}));
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kIdle);
    EXPECT_FALSE(ChildHidden("superhog_2", "tkistochka"));
    EXPECT_TRUE(ChildHidden("superhog_2", "ckistrgb"));
    EXPECT_EQ(At("superhog_2", "tkistochka").x, kAt.akistochka.x);
    // Dipped again, it paints.
    EXPECT_TRUE(Press(kAt.akistochka));
    EXPECT_TRUE(Press(kAt.acolor));
    Wait(600);
    EXPECT_TRUE(Press(kAt.apod));
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kPaintClip);
}

TEST_F(IceCream, AMissedRibbonComesBackToItsPlace)
{
    StartScene();
    // Brush, dip and paint come first, in the solver's order, with a wait after each clip so that
    // the next press is not made during it.
    Press(kAt.akistochka);
    Press(kAt.acolor);
    Wait(600);
    Press(kAt.apod);
    Wait(600);
    EXPECT_TRUE(Press(kAt.tlenta));
    EXPECT_TRUE(ChildHidden("superhog_2", "tlenta"));
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kHoldRibbon);
    EXPECT_TRUE(Press({300, 560}));
    EXPECT_FALSE(ChildHidden("superhog_2", "tlenta"));
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kIdle);
}

TEST_F(IceCream, TheWheelsTurnOnlyOnceTheNoteIsPlaced)
{
    StartScene();
    // The lock opens without the note, but its wheels then ignore presses while still taking them:
    // the value stays 0 and the answer is true.
    EXPECT_TRUE(Press(kAt.asumka));
    ASSERT_TRUE(Scene()->GetLock().IsOpen());
    EXPECT_TRUE(Scene()->IsFrameShown());
    EXPECT_TRUE(Press(kAt.wheels[0]));
    EXPECT_EQ(Scene()->GetLock().GetValue(0), 0);
    EXPECT_TRUE(Scene()->GetLock().IsOpen()); // the click was still the lock's
    EXPECT_TRUE(Press(kOutsideFrame));
    EXPECT_FALSE(Scene()->GetLock().IsOpen());

    OpenLockWithNote();
    ASSERT_TRUE(Scene()->GetLock().IsOpen());
    EXPECT_TRUE(Scene()->GetLock().IsNoteShown());
    EXPECT_TRUE(Press(kAt.wheels[0]));
    // One turn adds 100 to the value and moves the digit by one, so 0 becomes 100 and reads 1.
    EXPECT_EQ(Scene()->GetLock().GetValue(0), 100);
    EXPECT_EQ(Scene()->GetLock().GetDigit(0), 1);
}

TEST_F(IceCream, AWheelReadsTenAfterTenStepsAndOneAfterEleven)
{
    StartScene();
    OpenLockWithNote();
    // The digits run from 1 to 10 and not from 0 to 9: the tenth press reads 10 and the eleventh
    // wraps to 1.
    for (int k = 1; k <= 11; ++k)
    {
        EXPECT_TRUE(Press(kAt.wheels[1]));
        EXPECT_EQ(Scene()->GetLock().GetDigit(1), k == 11 ? 1 : k) << k;
    }
}

TEST_F(IceCream, APressBeforeTheTurnedWheelSettlesDoesNotTurn)
{
    StartScene();
    OpenLockWithNote();
    // Click is used instead of Press so that no frame passes between the two wheels. The second
    // click is taken but turns nothing until Step lets the first wheel settle; this is also why
    // the solver waits 64 ms, four frames, after each turn.
    EXPECT_TRUE(Click(kAt.wheels[0].x, kAt.wheels[0].y));
    EXPECT_TRUE(Click(kAt.wheels[1].x, kAt.wheels[1].y)); // released, not yet settled
    EXPECT_EQ(Scene()->GetLock().GetValue(1), 0);
    Step();
    EXPECT_TRUE(Press(kAt.wheels[1]));
    EXPECT_EQ(Scene()->GetLock().GetValue(1), 100);
    EXPECT_EQ(Scene()->GetLock().GetDigit(0), 1);
}

TEST_F(IceCream, TheCombinationOpensTheBagAndEndsTheLock)
{
    StartScene();
    OpenLockWithNote();
    // Five, seven and two presses make 14 turns. The lock ends on a frame after the last of them,
    // and that starts the bag's clip; only after the clip does "truchka" show.
    const std::array<int, 3> turns{5, 7, 2};
    for (std::size_t wheel = 0; wheel < 3; ++wheel)
        for (int k = 0; k < turns[wheel]; ++k)
            Press(kAt.wheels[wheel]);
    Step();
    EXPECT_TRUE(Scene()->GetLock().IsSolved());
    EXPECT_FALSE(Scene()->GetLock().IsOpen());
    EXPECT_FALSE(Scene()->IsFrameShown());
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kBagClip);
    Wait(600);
    EXPECT_FALSE(ChildHidden("superhog_1", "truchka"));
    // A solved lock does not open again: the bag press goes on to the chains.
    EXPECT_FALSE(Press(kAt.asumka));
    EXPECT_FALSE(Scene()->GetLock().IsOpen());
}

TEST_F(IceCream, AWrongCombinationKeepsTheLockShut)
{
    StartScene();
    OpenLockWithNote();
    // Every wheel is left at 3. The wait of 100 ms spans several frames, where the right
    // combination needed a single extra step, so a late opening would be caught.
    for (std::size_t wheel = 0; wheel < 3; ++wheel)
        for (int k = 0; k < 3; ++k)
            Press(kAt.wheels[wheel]);
    Wait(100);
    EXPECT_FALSE(Scene()->GetLock().IsSolved());
    EXPECT_TRUE(Scene()->GetLock().IsOpen());
}

TEST_F(IceCream, TheLockClosesOnItsButtonOutsideItsFrameAndOnNothingInside)
{
    StartScene();
    // The width is asserted first, since an empty rectangle would make the button case press an
    // arbitrary spot.
    const FloatRect button = [&] { return Scene()->GetCloseRect(); }();
    ASSERT_GT(button.width, 0.0f);
    const std::vector<std::pair<const char*, HogPoint>> cases = {
        {"button", {button.x + 5, button.y + 45}},
        {"outside", kOutsideFrame},
        {"inside on nothing", kNothing},
    };
    for (const auto& [name, point] : cases)
    {
        SCOPED_TRACE(name);
        // The bag is pressed without the note, which is enough to open the lock, so each case can
        // reopen it in the same scene.
        EXPECT_TRUE(Press(kAt.asumka));
        ASSERT_TRUE(Scene()->GetLock().IsOpen());
        EXPECT_TRUE(Press(kLockInside)); // the background keeps it open
        EXPECT_TRUE(Scene()->GetLock().IsOpen());
        EXPECT_TRUE(Press(point));
        EXPECT_FALSE(Scene()->GetLock().IsOpen());
        EXPECT_FALSE(Scene()->IsFrameShown());
    }
}

TEST_F(IceCream, TheFrameAndItsButtonAreDrawnWhileTheLockIsOpen)
{
    StartScene();
    const FloatRect button = Scene()->GetCloseRect();
    const HogPoint buttonPoint{button.x + 20, button.y + 30};
    // Three pixels in from the frame's corner, where only the frame's own picture is expected. The
    // test images are single-coloured, so one pixel tells which of them was drawn.
    const HogPoint frameEdge{float(Scene()->GetFrameRect().x) + 3, float(Scene()->GetFrameRect().y) + 3};
    std::vector<std::uint32_t> frame = DrawFrame();
    // The mask drops alpha before comparing. The colours used here have equal red and blue, so
    // they read the same in either channel order.
    EXPECT_NE(HogWorld::At(frame, frameEdge.x, frameEdge.y) & 0xFFFFFFu, 0x802080u);
    Press(kAt.asumka);
    frame = DrawFrame();
    EXPECT_EQ(HogWorld::At(frame, frameEdge.x, frameEdge.y) & 0xFFFFFFu, 0x802080u);
    EXPECT_EQ(HogWorld::At(frame, buttonPoint.x, buttonPoint.y) & 0xFFFFFFu, 0x00C000u);
    Move(int(buttonPoint.x), int(buttonPoint.y));
    EXPECT_EQ(Scene()->GetCloseImage(), 1);
    frame = DrawFrame();
    EXPECT_EQ(HogWorld::At(frame, buttonPoint.x, buttonPoint.y) & 0xFFFFFFu, 0xC0C0C0u);
}

TEST_F(IceCream, TheHintCornerDropsTheHeldObjectFirst)
{
    StartScene();
    EXPECT_TRUE(Press(kAt.platok));
    // The press in the hint corner does two things in one go: the cloth goes back to its place and
    // the hint is used.
    EXPECT_TRUE(Press({1200, 700}));
    EXPECT_EQ(m_Hud.hintUses, 1);
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kIdle);
    EXPECT_EQ(At("superhog_0", "platok").x, kAt.platok.x);
    EXPECT_GE(Scene()->GetHintTargets().GetGlowing(), 0);

    // During a clip with nothing held the state stays.
    Wait(5100);
    Press(kAt.platok);
    Press(kAt.ashlapa);
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kClothClip);
    EXPECT_TRUE(Press({1200, 700}));
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kClothClip);
}

TEST_F(IceCream, APressAnywhereOnTheDrawnHintButtonAsksForTheHint)
{
    StartScene();
    EXPECT_TRUE(Down(kOnHintButtonX, kOnHintButtonY));
    EXPECT_EQ(m_Hud.hintUses, 1);
    EXPECT_GE(Scene()->GetHintTargets().GetGlowing(), 0);
}

TEST_F(IceCream, TheHintCornerUndoesADipInProgress)
{
    StartScene();
    // Here the hint comes while the dip's clip runs. Unlike the cloth's clip, which goes on
    // through a hint, the dip is undone: the clip hides and the brush is back on show.
    Press(kAt.akistochka);
    Press(kAt.acolor);
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kColourClip);
    Press({1200, 700});
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kIdle);
    EXPECT_FALSE(ChildHidden("superhog_2", "tkistochka"));
    EXPECT_TRUE(ChildHidden("superhog_2", "ccolor"));
}

TEST_F(IceCream, LeavingGivesTheModeBackAndComingBackGoesOn)
{
    StartScene();
    // The cloth is used before leaving. That the stick is then accepted on return proves the
    // chain's progress was kept, as an unused cloth would make it miss.
    Press(kAt.platok);
    Press(kAt.ashlapa);
    Wait(600);
    Show("hall");
    EXPECT_TRUE(m_Hud.modes.empty());
    Show("HOG_Ice_Cream");
    EXPECT_EQ(m_Hud.modes, std::vector<std::int32_t>{CMinigameHud::kModeMinigameWithInventory});
    EXPECT_TRUE(ChildHidden("superhog_0", "platok"));
    EXPECT_TRUE(Press(kAt.apalocka));
    EXPECT_TRUE(Press(kAt.ashlapa));
    EXPECT_EQ(Scene()->GetState(), CHog_Ice_Cream::State::kStickClip);
}

TEST_F(IceCream, ALoadedGameStartsTheSceneOver)
{
    StartScene();
    Press(kAt.platok);
    Press(kAt.ashlapa);
    Wait(600);
    const std::vector<std::uint8_t> bytes = SaveMinigames();
    // The whole record is 4 bytes although a step has been played, so no chain progress is in it.
    // After loading, the cloth is back and the solver can play from the first click.
    EXPECT_EQ(bytes.size(), 4u);
    NewLevel();
    ASSERT_TRUE(LoadMinigames(bytes));
    EXPECT_FALSE(ChildHidden("superhog_0", "platok"));
    EXPECT_TRUE(SolveIceCream(*this, kAt));
    EXPECT_TRUE(PrizeShown());
}

TEST_F(IceCream, AMissingGroupIsReportedAndTheSceneStillRuns)
{
    for (const char* missing : {"superhog_1", "window"})
    {
        SCOPED_TRACE(missing);
        StartScene(missing);
        EXPECT_FALSE(Boxes().empty());
        ASSERT_NE(Scene(), nullptr);
        EXPECT_TRUE(Press(kAt.platok));
        EXPECT_TRUE(Press(kAt.ashlapa));
        // The answer is not checked, because it may differ with the group that is missing; the
        // press and the following frame only have to run through.
        Press(kAt.asumka);
        Step();
        TearDown();
    }
    StartScene("tfon");
    // The hint object is the outer background itself, so without it there is nothing to return.
    EXPECT_EQ(Scene()->GetHintObject(""), nullptr);
}
} // namespace
} // namespace hx::game::test
