// The scene-view stack on a real level built from quest XML: miniscenes open and close in their
// framed views, the zoom follows its formula frame by frame, clicks and hover reach the top view,
// and the saved state restores the help frame.

#include "game/SceneViewStack.h"

#include "engine/core/MessageBox.h"
#include "engine/platform/dialog/Dialog.h"
#include "game/interface/SayBoxPanel.h"
#include "tests/qe/scripts/ScriptLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hx::game
{
namespace
{
// The corners run top-left, top-right, bottom-right, bottom-left, so ("door", "O1", 0, 0, 100)
// gives the points 0 0, 100 0, 100 100 and 0 100. The name and guid go in unescaped and must be
// plain attribute text.
std::string Square(const char* id, const char* guid, int x, int y, int size)
{
    const std::string l = std::to_string(x), r = std::to_string(x + size), t = std::to_string(y),
                      b = std::to_string(y + size);
    return std::string("<area id=\"") + id + "\" guid=\"" + guid + "\"><point offset=\"" + l + " " + t +
           "\"/><point offset=\"" + r + " " + t + "\"/><point offset=\"" + r + " " + b +
           "\"/><point offset=\"" + l + " " + b + "\"/></area>";
}

// hall: a door whose click sleeps a second; drawer and shelf: framed miniscenes; card: frameless.
const std::string kXml =
    "<Structure><level id=\"town\">"
    "<scene id=\"hall\" guid=\"S1\" flags=\"1\" size=\"1280 800\"/><scene id=\"yard\" guid=\"S2\" "
    "size=\"1280 800\"/>"
    "<scene id=\"drawer\" guid=\"S3\" flags=\"2\" size=\"400 300\"/><scene id=\"shelf\" guid=\"S4\" "
    "flags=\"2\" size=\"200 100\"/>"
    "<scene id=\"card\" guid=\"S5\" flags=\"6\" size=\"300 200\"/><scene id=\"b1\" guid=\"S6\" flags=\"2\" "
    "size=\"10 10\"/>"
    "<scene id=\"b2\" guid=\"S7\" flags=\"2\" size=\"10 10\"/><scene id=\"b3\" guid=\"S8\" flags=\"2\" "
    "size=\"10 10\"/>"
    "<scene id=\"suvey_zastavka\" guid=\"S9\" size=\"1280 800\"/></level></Structure>\n"
    "<scene_content guid=\"S1\"><objects>" +
    Square("door", "O1", 0, 0, 100) +
    "</objects><scripts><action_block id=\"door\" guid=\"A1\" object=\"door\"><correct_commands><sleep "
    "ms=\"1000\"/>"
    "</correct_commands></action_block></scripts></scene_content>\n"
    "<scene_content guid=\"S3\"><objects>" +
    Square("knob", "O2", 0, 0, 50) +
    "</objects><scripts><action_block id=\"knob\" guid=\"A2\" object=\"knob\"><correct_commands><hide "
    "object=\"knob\"/></correct_commands></action_block></scripts></scene_content>\n";

// Counts the notices of a new top scene. Opening the hall in SetUp already adds one, so a test
// either starts its sum from 1 or compares with a count taken just before the step it checks.
class CCountingOwner : public CSceneViewStack::IOwner
{
public:
    void OnTopSceneChanged() override { ++changes; }
    int changes = 0;
};

class SceneViewStack : public qe::scripts::test::ScriptLevelTest
{
protected:
    void SetUp() override
    {
        // The quest must be loaded before Create can find "town" in it, and the stack must be
        // bound to that level before a scene can be opened by name.
        Load(kXml);
        // Message boxes are let through to the dialog layer, which runs headless and records them
        // for Shown; the batch taken next is thrown away so that a test sees only its own
        // messages.
        SetMessageBoxSilent(false);
        platform::ForceDialogHeadless(true);
        platform::TakeShownDialogs();
        m_Level = Create("town");
        m_Stack.OnShow();
        m_Stack.Bind(m_Level.get(), &m_Owner);
        m_Stack.OpenSceneByName(NameKey("hall"));
        Tick(0);
    }
    void TearDown() override
    {
        // The views have to let go of their scenes while the level still exists, because m_Stack
        // is declared before m_Level and so outlives it.
        m_Stack.OpenScene(nullptr);
        m_Stack.GetMainView().SetScene(nullptr);
        // Closes from the highest index down, so that no removal shifts a miniscene still to be
        // closed. The test i-- > 0 ends the unsigned count at 0 without wrapping, and with none
        // open the body never runs.
        for (std::uint32_t i = m_Stack.GetMinisceneCount(); i-- > 0;)
            m_Stack.CloseAt(i);
        m_Level.reset();
        SetMessageBoxSilent(true);
        ScriptLevelTest::TearDown();
    }
    // UpdateZoom takes no time of its own: the milliseconds given to the level's frame are what
    // move the zoom on, so the frame comes first.
    void Tick(double ms)
    {
        Frame(*m_Level, ms);
        m_Stack.UpdateZoom();
    }
    void Open(const char* id) { m_Stack.OpenSceneByName(NameKey(id)); }
    // Needs an open scene, since neither the top view nor its scene is checked for null.
    std::string TopId() { return std::string(m_Stack.GetTopView()->GetScene()->GetId().View()); }
    // Each entry reads "caption: text", in the order the dialogs were shown.
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const auto& shown : platform::TakeShownDialogs())
            texts.push_back(shown.caption + ": " + shown.text);
        return texts;
    }

    CSayBoxPanel m_SayBox;
    // Takes the say box in its constructor, so m_SayBox has to be declared above it.
    CSceneViewStack m_Stack{m_SayBox};
    CCountingOwner m_Owner;
    std::unique_ptr<qe::CLevel> m_Level;
};

// Traces the zoom towards the last click point. At 200 ms t is 0.4 and the scale 1.2; the centred
// offset is -128, -80, the pan adds -72, -60, and the result -200, -140 lies inside the limits
// -256, -160 to 0.
TEST_F(SceneViewStack, TheZoomFollowsItsFormulaAndNeverShowsAGap)
{
    // The click hits nothing and returns false, yet its point is still the one the next
    // miniscene's zoom heads for.
    EXPECT_FALSE(m_Stack.OnClick(1000, 700, "")) << "nothing at the click point";
    Open("drawer");
    EXPECT_EQ(m_Stack.GetZoomState(), CSceneViewStack::kZoomingIn);
    // This start value holds only until the first update: after 100 ms the grow scale is t, which
    // is 0.2.
    EXPECT_EQ(m_Stack.GetGrowScale().x, 0.3f);
    const float dx = 640.0f - 1000.0f, dy = 400.0f - 700.0f, d = std::sqrt(dx * dx + dy * dy);
    // The last step goes past the 500 ms the zoom takes, to check that scale and offset then stay
    // at their end values.
    for (int elapsed = 100; elapsed <= 600; elapsed += 100)
    {
        SCOPED_TRACE(elapsed);
        Tick(100);
        const int e = std::min(elapsed, 500);
        const float t = float(e) / 500.0f, s = 1.0f + t / 2.0f;
        const float pan = d / 500.0f * float(e) * 0.5f;
        // An offset above 0 would bare the left edge of the view, and one below -(s * 1280 - 1280)
        // the right edge; the clamp keeps the enlarged scene over the whole width. The next line
        // does the same for the height.
        const float x = std::clamp((s * 1280 - 1280) * -0.5f + dx / d * pan, -(s * 1280 - 1280), 0.0f);
        const float y = std::clamp((s * 800 - 800) * -0.5f + dy / d * pan, -(s * 800 - 800), 0.0f);
        EXPECT_FLOAT_EQ(m_Stack.GetZoomScale().x, s);
        EXPECT_NEAR(m_Stack.GetZoomOffset().x, x, 1e-3);
        EXPECT_NEAR(m_Stack.GetZoomOffset().y, y, 1e-3);
        EXPECT_FLOAT_EQ(m_Stack.GetGrowScale().x, t);
    }
    EXPECT_EQ(m_Stack.GetZoomState(), CSceneViewStack::kZoomed);
    EXPECT_TRUE(m_Stack.IsZoomSettled());
}

// The centre is the special case of the pan: both distances are 0, so dividing by their length
// would be 0 / 0. Half way, at scale 1.25, only the centring part is left, which is -160.
TEST_F(SceneViewStack, AClickAtTheCentreZoomsWithoutNaN)
{
    m_Stack.OnClick(640, 400, "");
    Open("drawer");
    Tick(250);
    EXPECT_FALSE(std::isnan(m_Stack.GetZoomOffset().x));
    EXPECT_FALSE(std::isnan(m_Stack.GetGrowPosition().x));
    EXPECT_FLOAT_EQ(m_Stack.GetZoomOffset().x, (1.25f * 1280 - 1280) * -0.5f);
}

TEST_F(SceneViewStack, MiniscenesAreCentredInTheirFrames)
{
    Open("drawer");
    const CMinisceneView& view = m_Stack.GetMiniscene(0);
    // For the 400 by 300 drawer this gives x 440 and y 220. The frame reaches 8 units further on
    // each side, so it starts at 432 and is 416 wide.
    EXPECT_EQ(view.GetX(), (1280 - 400) / 2);
    EXPECT_EQ(view.GetY(), (800 - 140 - 300) / 2 + 40);
    EXPECT_EQ(view.GetFrameRect().x, view.GetX() - 8);
    EXPECT_EQ(view.GetFrameRect().width, 416);
    const FloatPoint inScene =
        m_Stack.GetTopView()->ScreenToScene({float(view.GetX() + 10), float(view.GetY() + 20)});
    EXPECT_FLOAT_EQ(inScene.x, 10.0f);
    EXPECT_FLOAT_EQ(inScene.y, 20.0f);
}

TEST_F(SceneViewStack, AtMostFiveMiniscenes)
{
    // The card comes sixth and is refused: the fifth stays on top and the owner hears nothing of
    // it. The expected count is the hall's one notice plus five.
    for (const char* id : {"drawer", "shelf", "b1", "b2", "b3", "card"})
        Open(id);
    EXPECT_EQ(m_Stack.GetMinisceneCount(), 5u);
    EXPECT_EQ(TopId(), "b3");
    EXPECT_EQ(m_Owner.changes, 1 + 5);
}

TEST_F(SceneViewStack, AClickOutsideTheFrameClosesTheMiniscene)
{
    Open("drawer");
    const int changes = m_Owner.changes;
    // True means the click was used up by closing the drawer. Had it been passed on as well, the
    // door's block would have started its sleep and the script would be busy.
    EXPECT_TRUE(m_Stack.OnClick(50, 50, "")) << "over the hall's door, outside the drawer's frame";
    EXPECT_EQ(m_Stack.GetMinisceneCount(), 0u);
    EXPECT_EQ(m_Stack.GetZoomState(), CSceneViewStack::kZoomingOut);
    EXPECT_EQ(m_Owner.changes, changes + 1);
    EXPECT_FALSE(m_Level->IsScriptBusy()) << "the door never saw the click";
}

TEST_F(SceneViewStack, ClicksInsideAMiniscenesFrameReachItsScene)
{
    Open("drawer");
    const CMinisceneView& view = m_Stack.GetMiniscene(0);
    // The point is 25, 25 in the drawer's own coordinates, the middle of the 50-unit knob, whose
    // block hides it.
    EXPECT_TRUE(m_Stack.OnClick(view.GetX() + 25, view.GetY() + 25, ""));
    EXPECT_TRUE(Hidden(*m_Level, "drawer/knob"));
    EXPECT_EQ(m_Stack.GetMinisceneCount(), 1u);
}

// The first miniscene's zoom has run its full time, so the second starts from that end: one 16 ms
// tick settles it, where a fresh zoom would have reached a grow scale of only 0.032.
TEST_F(SceneViewStack, ASecondMiniscenesOverASettledZoomShowsAtOnce)
{
    Open("drawer");
    Tick(600);
    Open("shelf");
    EXPECT_EQ(m_Stack.GetZoomState(), CSceneViewStack::kZoomingIn);
    Tick(16);
    EXPECT_EQ(m_Stack.GetZoomState(), CSceneViewStack::kZoomed);
    EXPECT_FLOAT_EQ(m_Stack.GetGrowScale().x, 1.0f);
}

TEST_F(SceneViewStack, ClosingTheLastZoomsOutAndAnOpeningTurnsItBack)
{
    Open("drawer");
    Tick(600);
    m_Stack.CloseSceneByName(NameKey("drawer"));
    EXPECT_EQ(m_Stack.GetZoomState(), CSceneViewStack::kZoomingOut);
    // Zooming out runs the same time backwards: 200 ms from 500 leaves 300, which is scale 1.3.
    // Opening the shelf turns the direction, and 100 ms more makes 400, scale 1.4.
    Tick(200);
    EXPECT_FLOAT_EQ(m_Stack.GetZoomScale().x, 1.3f);
    Open("shelf");
    Tick(100);
    EXPECT_FLOAT_EQ(m_Stack.GetZoomScale().x, 1.4f) << "back in from the point reached";
    m_Stack.CloseSceneByName(NameKey("shelf"));
    Tick(1000);
    EXPECT_EQ(m_Stack.GetZoomState(), CSceneViewStack::kIdle);
    EXPECT_FLOAT_EQ(m_Stack.GetZoomScale().x, 1.0f);
    EXPECT_FLOAT_EQ(m_Stack.GetZoomOffset().x, 0.0f);
}

TEST_F(SceneViewStack, ClosingTheTopOfTwoMakesTheLowerTheTop)
{
    Open("drawer");
    Open("shelf");
    const int changes = m_Owner.changes;
    // Here the drawer is the lower one, so the top does not change and no notice is sent. Opened
    // again it lies above the shelf, and that opening and its closing make the two notices
    // expected below.
    m_Stack.CloseSceneByName(NameKey("drawer"));
    EXPECT_EQ(TopId(), "shelf") << "closing a lower one leaves the top";
    EXPECT_EQ(m_Owner.changes, changes);
    Open("drawer");
    m_Stack.CloseSceneByName(NameKey("drawer"));
    EXPECT_EQ(TopId(), "shelf");
    EXPECT_EQ(m_Owner.changes, changes + 2);
    m_Stack.CloseSceneByName(NameKey("b1"));
    EXPECT_EQ(m_Stack.GetMinisceneCount(), 1u) << "closing one that is not open does nothing";
}

TEST_F(SceneViewStack, AMainSceneClosesEveryMiniscene)
{
    Open("drawer");
    Open("shelf");
    // Leaves the zoom part way in. No tick follows the opening of the yard, so the scale of 1
    // comes from the opening itself and not from zooming out.
    Tick(300);
    Open("yard");
    EXPECT_EQ(m_Stack.GetMinisceneCount(), 0u);
    EXPECT_EQ(TopId(), "yard");
    EXPECT_EQ(m_Stack.GetZoomState(), CSceneViewStack::kIdle);
    EXPECT_FLOAT_EQ(m_Stack.GetZoomScale().x, 1.0f);
}

TEST_F(SceneViewStack, BadRequestsAreReportedAndChangeNothing)
{
    Open("nowhere");
    m_Stack.CloseSceneByName(NameKey("hall"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Error: Scene not found: 'nowhere'.",
                                                 "Error: Can't close main scene: 'hall'."}));
    EXPECT_EQ(TopId(), "hall");
}

TEST_F(SceneViewStack, AHeldIconUsedOnNothingMakesTheHeroSpeak)
{
    // The item "rope" leaves the say box at -1, its value when no text has been shown.
    EXPECT_FALSE(m_Stack.OnClick(700, 700, "rope"));
    EXPECT_EQ(m_SayBox.GetLastTextId(), -1);
    for (const char* item : {"key_icon", "inventory/key"})
    {
        SCOPED_TRACE(item);
        EXPECT_FALSE(m_Stack.OnClick(700, 700, item));
        // Any of these four may be picked, so the test asks only that the text is one of them. The
        // click still counts as unused, even though the hero speaks.
        const std::vector<int> texts = {57, 56, 55, 16};
        EXPECT_NE(std::find(texts.begin(), texts.end(), m_SayBox.GetLastTextId()), texts.end());
    }
}

TEST_F(SceneViewStack, NoClicksOrHoverWhileTheScriptRuns)
{
    EXPECT_TRUE(m_Stack.OnClick(50, 50, ""));
    EXPECT_TRUE(m_Level->IsScriptBusy());
    EXPECT_FALSE(m_Stack.OnClick(50, 50, ""));
    EXPECT_FALSE(m_Stack.OnMouseMove(50, 50, ""));
    // Outlasts the door's sleep of 1000 ms.
    Tick(1100);
    EXPECT_FALSE(m_Level->IsScriptBusy());
    EXPECT_FALSE(m_Stack.OnClick(50, 50, "")) << "the door's block has run";
}

TEST_F(SceneViewStack, TheTitleCardTakesNoClicks)
{
    Open("suvey_zastavka");
    // The same item makes the hero speak in the hall, so the untouched say box shows that this
    // scene refuses the click before that point.
    EXPECT_FALSE(m_Stack.OnClick(50, 50, "key_icon"));
    EXPECT_EQ(m_SayBox.GetLastTextId(), -1);
}

TEST_F(SceneViewStack, TheSavedStateRestoresTheHelpFrame)
{
    ASSERT_EQ(m_Stack.GetStateSize(), 35u);
    qe::CStateWriter writer;
    writer.Allocate(44);
    m_Stack.SaveState(writer);
    // The writer must end exactly at the allocated size, which also makes the copy of 44 bytes
    // below complete.
    ASSERT_EQ(writer.GetPosition(), 44u);
    std::vector<std::uint8_t> bytes(writer.GetData(), writer.GetData() + 44);
    bytes[0] = 0;
    bytes[8] = 0; // the frame itself closed
    CSayBoxPanel otherBox;
    // This stack has no level bound to it: loading the state does not need one.
    CSceneViewStack other(otherBox);
    qe::CStateReader reader(bytes.data(), std::uint32_t(bytes.size()));
    EXPECT_TRUE(other.LoadState(reader));
    EXPECT_FALSE(other.GetHelpFrame().IsShown());
    // Only 20 of the 44 bytes are offered, so the load must report failure.
    qe::CStateReader truncated(bytes.data(), 20);
    EXPECT_FALSE(other.LoadState(truncated));
}
} // namespace
} // namespace hx::game
